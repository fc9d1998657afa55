#include "runtime/standalone/fill_outputs.h"

#include "runtime/errors.h"
#include "runtime/message_text.h"
#include "runtime/platform_io.h"
#include "runtime/standalone/standalone_platform.h"
#include "runtime/utf8_path.h"

#include "messages/translation.h"

namespace fill {

namespace fs = std::filesystem;

namespace {

// The output's path less a final ".docx", then the extension.
fs::path Beside(const fs::path& filled, const std::string& extension)
{
    std::string name = PathToUtf8(filled);
    constexpr std::string_view docx = ".docx";
    if (name.size() > docx.size() && name.compare(name.size() - docx.size(), docx.size(), docx) == 0)
        name.resize(name.size() - docx.size());
    return PathFromUtf8(name + extension);
}

bool SameFile(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    if (fs::equivalent(a, b, error))
        return true;
    // One of them does not exist yet: the same path once links and dot folders are resolved.
    std::error_code left_error, right_error;
    const fs::path left = fs::weakly_canonical(a, left_error);
    const fs::path right = fs::weakly_canonical(b, right_error);
    return !left_error && !right_error && left == right;
}

} // namespace

FillOutputs OutputsFor(const FillRequest& request, const fs::path& target)
{
    FillOutputs outputs;
    outputs.filled = request.output.empty() ? FilledCopyPath(target) : PathFromUtf8(request.output);
    if (request.pdf)
        outputs.pdf = Beside(outputs.filled, ".pdf");
    if (request.doc)
        outputs.doc = Beside(outputs.filled, ".doc");
    return outputs;
}

std::string OutputReplacingInput(const FillOutputs& outputs, const std::vector<fs::path>& inputs)
{
    std::vector<fs::path> written{outputs.filled};
    if (outputs.pdf)
        written.push_back(*outputs.pdf);
    if (outputs.doc)
        written.push_back(*outputs.doc);
    for (const fs::path& output : written)
        for (const fs::path& input : inputs)
            if (!input.empty() && SameFile(output, input))
                return messages::Tr("the output {1} would replace {2}, which the fill reads", PathToUtf8(output), PathToUtf8(input));
    return {};
}

std::optional<FillOutputs> NextFreeOutputs(const FillOutputs& outputs, const std::function<bool(const fs::path&)>& taken)
{
    const fs::path extension = outputs.filled.extension();
    const std::string stem = PathToUtf8(outputs.filled.stem());
    for (int number = 2; number <= 999; ++number) {
        FillOutputs candidate;
        candidate.filled = outputs.filled.parent_path() / PathFromUtf8(stem + " (" + std::to_string(number) + ")");
        candidate.filled += extension;
        if (outputs.pdf)
            candidate.pdf = Beside(candidate.filled, ".pdf");
        if (outputs.doc)
            candidate.doc = Beside(candidate.filled, ".doc");
        if (!taken(candidate.filled) && !(candidate.pdf && taken(*candidate.pdf)) && !(candidate.doc && taken(*candidate.doc)))
            return candidate;
    }
    return std::nullopt;
}

FillOutputs UnheldOutputs(const FillOutputs& outputs, const FillRequest& request, std::string_view program,
                          std::ostream& notes)
{
    if (!HeldByAnotherProgram(outputs.filled))
        return outputs;
    // TRANSLATORS: the output's path; Word or LibreOffice holds it open.
    const std::string held = messages::Tr("{1}: cannot be written: open in another program: close it, or choose another name",
                                          PathToUtf8(outputs.filled));
    if (!request.output.empty())
        throw FillError(held);
    const auto next = NextFreeOutputs(outputs, [](const fs::path& path) {
        std::error_code ignored;
        return fs::exists(fs::symlink_status(path, ignored));
    });
    if (!next)
        throw FillError(held);
    // TRANSLATORS: the earlier filled copy, open in Word or LibreOffice, then the new one's path.
    notes << program << ": "
          << EscapeControlCharacters(messages::Tr("{1} is open in another program, which keeps it; this fill is written to {2}",
                                                  PathToUtf8(outputs.filled), PathToUtf8(next->filled)))
          << '\n';
    return *next;
}

} // namespace fill
