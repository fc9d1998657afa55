#include "runtime/program_main.h"

#include "runtime/fill_job.h"
#include "runtime/standalone/command_line.h"
#include "runtime/standalone/fill_outputs.h"
#include "runtime/standalone/standalone_platform.h"
#include "runtime/utf8_path.h"

#include "messages/translation.h"
#include "runtime/message_text.h"

#include <csignal>
#include <exception>
#include <new>
#include <iostream>
#include <string>
#include <vector>

namespace fill {

namespace {

enum ExitStatus { kComplete = 0, kGuardSwallowed = 1, kFailed = 2 };

enum class Step { Opening, Filling, Writing, Converting };

// The report of memory running out, naming the file and the step: "X.doc: out of memory while
// opening the document" (the bare "std::bad_alloc" says neither).
std::string OutOfMemory(const std::filesystem::path& file, Step step)
{
    switch (step) {
    case Step::Opening:
        return messages::Tr("{1}: out of memory while opening the document", file.string());
    case Step::Filling:
        return messages::Tr("{1}: out of memory while filling the document", file.string());
    case Step::Writing:
        return messages::Tr("{1}: out of memory while writing the filled copy", file.string());
    case Step::Converting:
        break;
    }
    return messages::Tr("{1}: out of memory while converting the filled copy", file.string());
}

// Why a document did not open, without the Word call and the file's name that the report names
// already: "Documents.Open(\"X\"): X: cannot be read: ..." gives "cannot be read: ...".
std::string OpenFailureReason(std::string failure, const std::filesystem::path& document)
{
    for (const std::string& prefix : {"Documents.Open(\"" + document.string() + "\"): ", document.string() + ": "})
        if (failure.rfind(prefix, 0) == 0)
            failure.erase(0, prefix.size());
    return failure;
}

// Writes the copies asked for beside the filled document through LibreOffice, printing each
// path; false (with one line on standard error) when one cannot be made.
bool WriteConvertedCopies(const OfficeConverter& office, const FillOutputs& outputs, std::string_view program)
{
    bool written = true;
    const std::pair<const std::optional<std::filesystem::path>*, const OfficeFormat*> copies[] = {
        {&outputs.pdf, &kPdf}, {&outputs.doc, &kWord97}};
    for (const auto& [path, format] : copies) {
        if (!*path)
            continue;
        try {
            office.Convert(outputs.filled, *format, **path);
            std::cout << (*path)->string() << '\n';
        } catch (const std::bad_alloc&) {
            std::cerr << program << ": " << EscapeControlCharacters(OutOfMemory(**path, Step::Converting)) << '\n';
            written = false;
        } catch (const FillError& error) {
            std::cerr << program << ": " << EscapeControlCharacters(error.what()) << '\n';
            written = false;
        }
    }
    return written;
}

} // namespace

int RunProgram(int argc, char** argv, const Recipe& recipe)
{
    // Past the file-size limit a write then fails with EFBIG, which the save reports and cleans
    // up after, instead of the signal killing the program with a temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    FillRequest request;
    const std::vector<std::string> command_line(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const auto status = HandleCommandLine(command_line, recipe, request, std::cout, std::cerr))
        return *status;
    StandalonePlatform platform;

    // No output may replace what the fill reads: the target, the lot template, the data file.
    const std::filesystem::path target = PathFromUtf8(TargetDocumentPath(request.data_file));
    const FillOutputs outputs = OutputsFor(request, target);
    std::vector<std::filesystem::path> inputs{target, PathFromUtf8(request.data_file)};
    if (!recipe.second_document.empty())
        inputs.push_back(platform.ExecutableFolder() / PathFromUtf8(recipe.second_document));
    if (const std::string clash = OutputReplacingInput(outputs, inputs); !clash.empty()) {
        std::cerr << recipe.program << ": " << EscapeControlCharacters(clash) << '\n';
        return kFailed;
    }

    std::vector<std::string> arguments{argc > 0 ? argv[0] : std::string(recipe.program), request.data_file};
    TForm1 Form1(platform, recipe, arguments);

    // The standard error report, one line per message with its control characters escaped:
    // there is no window to keep open for a rerun here.
    std::optional<std::string> escaped;
    try {
        Form1.FormCreate();
    } catch (const std::bad_alloc&) {
        escaped = OutOfMemory(Form1.TargetPath(), Form1.DocumentOpened() ? Step::Filling : Step::Opening);
    } catch (const std::exception& error) {
        escaped = error.what();
    }

    if (Form1.OpenFailure()) {
        std::cerr << recipe.program << ": "
                  << EscapeControlCharacters(messages::Tr("cannot open the document {1}: {2}", Form1.OpenFailedDocument().string(),
                                                          OpenFailureReason(*Form1.OpenFailure(), Form1.OpenFailedDocument())))
                  << '\n';
        return kFailed;
    }
    int status = escaped ? kFailed : Form1.SwallowedErrors() > 0 ? kGuardSwallowed : kComplete;
    if (escaped)
        std::cerr << recipe.program << ": " << EscapeControlCharacters(*escaped) << '\n';
    if (Form1.DocumentOpened()) {
        bool filled_written = false;
        try {
            platform.WriteFilledCopy(Form1.TargetPath(), outputs.filled);
            std::cout << outputs.filled.string() << '\n';
            filled_written = true;
        } catch (const std::bad_alloc&) {
            std::cerr << recipe.program << ": "
                      << EscapeControlCharacters(OutOfMemory(outputs.filled, Step::Writing)) << '\n';
            status = kFailed;
        } catch (const std::exception& error) {
            std::cerr << recipe.program << ": " << EscapeControlCharacters(error.what()) << '\n';
            status = kFailed;
        }
        if (filled_written && !WriteConvertedCopies(platform.Office(), outputs, recipe.program))
            status = kFailed;
    }
    return status;
}

} // namespace fill
