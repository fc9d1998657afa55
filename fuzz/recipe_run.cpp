#include "fuzz/recipe_run.h"

#include "fuzz/scratch_folder.h"

#include "runtime/fill_job.h"
#include "runtime/standalone/standalone_platform.h"

#include <engine/document.h>

#include <fstream>
#include <string>

namespace fuzzing {

namespace fs = std::filesystem;

namespace {

// The Linux platform with the program's folder in the run's own folder, and no reports: the
// fuzzer's output would drown in them.
class QuietPlatform : public fill::StandalonePlatform {
public:
    explicit QuietPlatform(fs::path program_folder) : program_folder_(std::move(program_folder)) {}
    fs::path ExecutableFolder() const override { return program_folder_; }
    void ReportSwallowed(std::string_view, std::string_view) override {}

private:
    fs::path program_folder_;
};

// The run's folder for the example: its template as the target and the recipe's second document
// in bin/, copied on first use.
fs::path ExampleFolder(const RecipeTarget& target)
{
    const std::string example(target.example);
    const fs::path folder = ScratchFolder() / example;
    if (!fs::exists(folder / "bin")) {
        const fs::path source = fs::path(FUZZ_EXAMPLES_DIR) / example;
        fs::create_directories(folder / "bin");
        fs::copy_file(source / (example + ".doc"), folder / (example + ".doc"), fs::copy_options::overwrite_existing);
        if (!target.recipe.second_document.empty()) {
            const fs::path second = fs::u8path(target.recipe.second_document);
            fs::copy_file(source / second, folder / "bin" / second, fs::copy_options::overwrite_existing);
        }
    }
    return folder;
}

} // namespace

void RunRecipe(const RecipeTarget& target, const std::uint8_t* data, std::size_t size)
{
    const fs::path folder = ExampleFolder(target);
    const fs::path data_file = folder / (std::string(target.example) + ".txt");
    {
        std::ofstream out(data_file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    QuietPlatform platform(folder / "bin");
    fill::TForm1 form(platform, target.recipe, {std::string(target.recipe.program), data_file.string()});
    try {
        form.FormCreate();
    } catch (const fill::FillError&) {
        // An escaped error (the first line's kind digit missing): status 2, the copy still written.
    }
    if (form.OpenFailure())
        Fault("the shipped template did not open", form.OpenFailure()->c_str());
    if (!form.DocumentOpened())
        return;
    fs::path copy;
    try {
        copy = fill::FilledCopyPath(form.TargetPath());
        platform.WriteFilledCopy(form.TargetPath(), copy);
    } catch (const fill::FillError& error) {
        Fault("the filled copy was not written", error.what());
    }
    try {
        engine::Document::Load(copy);
    } catch (const engine::LoadError& error) {
        Fault("the filled copy cannot be loaded", error.what());
    }
}

} // namespace fuzzing
