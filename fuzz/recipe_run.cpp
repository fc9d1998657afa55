#include "fuzz/recipe_run.h"

#include "fuzz/memory_platform.h"
#include "fuzz/scratch_folder.h"
#include "fuzz/structural_oracle.h"

#include "runtime/errors.h"
#include "runtime/fill_job.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace fuzzing {

namespace fs = std::filesystem;

namespace {

std::string FileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof())
        Fault("a template cannot be read", file.c_str());
    return bytes;
}

// An example's templates, parsed once per process, and the oracle over them.
struct Templates {
    std::string target_name;  // <example>.doc
    std::unique_ptr<engine::Document> target;
    std::string second_name;  // the recipe's second document; empty when it has none
    std::unique_ptr<engine::Document> second;
    std::unique_ptr<StructuralOracle> oracle;
};

std::unique_ptr<engine::Document> Parsed(const std::string& bytes, const fs::path& file)
{
    try {
        return engine::Document::FromBytes(bytes, file.string());
    } catch (const engine::LoadError& error) {
        Fault("a template does not load", error.what());
    }
}

const Templates& TemplatesOf(const RecipeTarget& target)
{
    static std::map<std::string, Templates, std::less<>> loaded;
    if (auto found = loaded.find(target.example); found != loaded.end())
        return found->second;
    Templates templates;
    const fs::path folder = fs::path(FUZZ_TEMPLATES_DIR) / std::string(target.example);
    templates.target_name = std::string(target.example) + ".doc";
    std::vector<std::string> bytes{FileBytes(folder / templates.target_name)};
    templates.target = Parsed(bytes.back(), folder / templates.target_name);
    if (!target.recipe.second_document.empty()) {
        templates.second_name = fs::u8path(target.recipe.second_document).filename().string();
        bytes.push_back(FileBytes(folder / fs::u8path(target.recipe.second_document)));
        templates.second = Parsed(bytes.back(), folder / templates.second_name);
    }
    templates.oracle = std::make_unique<StructuralOracle>(bytes);
    return loaded.emplace(std::string(target.example), std::move(templates)).first->second;
}

// A fresh copy of the template a document path names, the target's or the second document's.
fill::DocumentSource CopiesOf(const Templates& templates)
{
    return [&templates](const fs::path& file) {
        const std::string name = file.filename().string();
        if (name == templates.target_name)
            return templates.target->Clone();
        if (templates.second && name == templates.second_name)
            return templates.second->Clone();
        throw fill::FillError("no template is named " + name);
    };
}

} // namespace

std::vector<std::string> FilledCopyFindings(const RecipeTarget& target, const std::uint8_t* data, std::size_t size,
                                            const OutputEdit& edit)
{
    const Templates& templates = TemplatesOf(target);
    const fs::path folder = ScratchFolder() / std::string(target.example);
    const fs::path data_file = folder / (std::string(target.example) + ".txt");
    if (!fs::exists(folder))
        fs::create_directories(folder);
    {
        std::ofstream out(data_file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    MemoryPlatform platform(folder / "bin", CopiesOf(templates));
    fill::TForm1 form(platform, target.recipe, {std::string(target.recipe.program), data_file.string()});
    try {
        form.FormCreate();
    } catch (const fill::FillError&) {
        // An escaped error (the first line's kind digit missing): status 2, the copy still written.
    }
    if (form.OpenFailure())
        Fault("a template did not open", form.OpenFailure()->c_str());
    if (!form.DocumentOpened())
        return {};
    engine::Document* filled = platform.FindDocument(form.TargetPath());
    if (!filled)
        Fault("the filled document is not found", form.TargetPath().c_str());
    if (edit)
        edit(*filled);
    std::string saved;
    try {
        saved = filled->SaveToBytes();
    } catch (const engine::Error& error) {
        Fault("the filled copy was not written", error.what());
    }
    try {
        engine::Document::FromBytes(saved, "the filled copy");
    } catch (const engine::LoadError& error) {
        Fault("the filled copy cannot be loaded", error.what());
    }
    return templates.oracle->NewFindings(saved);
}

void RunRecipe(const RecipeTarget& target, const std::uint8_t* data, std::size_t size)
{
    FaultOnFindings("the filled copy has structural faults its templates did not have", FilledCopyFindings(target, data, size));
}

} // namespace fuzzing
