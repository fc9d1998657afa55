#include "runtime/standalone/standalone_program.h"

#include "runtime/fill_job.h"
#include "runtime/fill_report.h"
#include "runtime/engine/unfinished_save.h"
#include "runtime/second_document.h"
#include "runtime/standalone/command_line.h"
#include "runtime/standalone/fill_outputs.h"
#include "runtime/standalone/standalone_platform.h"
#include "runtime/utf8_path.h"

#include "messages/translation.h"
#include "runtime/message_text.h"

#include <exception>
#include <new>
#include <ostream>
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
        return messages::Tr("{1}: out of memory while opening the document", PathToUtf8(file));
    case Step::Filling:
        return messages::Tr("{1}: out of memory while filling the document", PathToUtf8(file));
    case Step::Writing:
        return messages::Tr("{1}: out of memory while writing the filled copy", PathToUtf8(file));
    case Step::Converting:
        break;
    }
    return messages::Tr("{1}: out of memory while converting the filled copy", PathToUtf8(file));
}

// Why a document did not open, without the Word call and the file's name that the report names
// already: "Documents.Open(\"X\"): X: cannot be read: ..." gives "cannot be read: ...".
std::string OpenFailureReason(std::string failure, const std::filesystem::path& document)
{
    for (const std::string& prefix : {"Documents.Open(\"" + PathToUtf8(document) + "\"): ", PathToUtf8(document) + ": "})
        if (failure.rfind(prefix, 0) == 0)
            failure.erase(0, prefix.size());
    return failure;
}

// Writes the copies asked for beside the filled document through LibreOffice, printing each
// path; false (with one line on standard error) when one cannot be made.
bool WriteConvertedCopies(const OfficeConverter& office, const FillOutputs& outputs, std::string_view program,
                          std::ostream& out, std::ostream& err)
{
    bool written = true;
    const std::pair<const std::optional<std::filesystem::path>*, const OfficeFormat*> copies[] = {
        {&outputs.pdf, &kPdf}, {&outputs.doc, &kWord97}};
    for (const auto& [path, format] : copies) {
        if (!*path)
            continue;
        try {
            office.Convert(outputs.filled, *format, **path);
            out << PathToUtf8(**path) << '\n';
        } catch (const std::bad_alloc&) {
            err << program << ": " << EscapeControlCharacters(OutOfMemory(**path, Step::Converting)) << '\n';
            written = false;
        } catch (const FillError& error) {
            err << program << ": " << EscapeControlCharacters(error.what()) << '\n';
            written = false;
        }
    }
    return written;
}

} // namespace

void RemoveUnfinishedOutput() noexcept { RemoveUnfinishedSave(); }

int RunStandalone(const std::vector<std::string>& arguments, const Recipe& recipe, std::ostream& out, std::ostream& err,
                  StandaloneOutcome* outcome, std::ostream* notes)
{
    std::ostream& note = notes ? *notes : err;
    FillRequest request;
    const std::vector<std::string> command_line(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end());
    if (const auto status = HandleCommandLine(command_line, recipe, request, out, err))
        return *status;
    StandalonePlatform platform(TemplateCache::UserFolder(), err);

    // No output may replace what the fill reads: the target, the lot template, the data file.
    const std::filesystem::path target = PathFromUtf8(TargetDocumentPath(request.data_file));
    const FillOutputs outputs = OutputsFor(request, target);
    std::vector<std::filesystem::path> inputs{target, PathFromUtf8(request.data_file)};
    if (!recipe.second_document.empty())
        inputs.push_back(SecondDocumentPath(platform.ExecutableFolder(), PathFromUtf8(recipe.second_document)));
    if (const std::string clash = OutputReplacingInput(outputs, inputs); !clash.empty()) {
        err << recipe.program << ": " << EscapeControlCharacters(clash) << '\n';
        return kFailed;
    }

    std::vector<std::string> job_arguments{arguments.empty() ? std::string(recipe.program) : arguments[0], request.data_file};
    TForm1 Form1(platform, recipe, job_arguments);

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
        const std::filesystem::path& document = Form1.OpenFailedDocument();
        std::error_code ignored;
        const bool nowhere =
            !recipe.second_document.empty() && document == Form1.SecondDocumentPath() && !std::filesystem::exists(document, ignored);
        const std::string message =
            nowhere
                // TRANSLATORS: the document looked for beside the program, then in the installation.
                ? messages::Tr("cannot open the document {1}: it is neither there nor in {2}", PathToUtf8(document),
                               PathToUtf8(InstalledSecondDocumentPath(platform.ExecutableFolder(),
                                                                      PathFromUtf8(recipe.second_document))))
                : messages::Tr("cannot open the document {1}: {2}", PathToUtf8(document),
                               OpenFailureReason(*Form1.OpenFailure(), document));
        err << recipe.program << ": " << EscapeControlCharacters(message) << '\n';
        return kFailed;
    }
    int status = escaped ? kFailed : Form1.SwallowedErrors() > 0 ? kGuardSwallowed : kComplete;
    if (escaped)
        err << recipe.program << ": " << EscapeControlCharacters(*escaped) << '\n';
    if (Form1.DocumentOpened()) {
        bool filled_written = false;
        FillOutputs written = outputs;
        try {
            written = UnheldOutputs(outputs, request, recipe.program, note);
            platform.WriteFilledCopy(Form1.TargetPath(), written.filled);
            out << PathToUtf8(written.filled) << '\n';
            filled_written = true;
            if (outcome) {
                outcome->filled = written.filled;
                outcome->open = request.open;
            }
        } catch (const std::bad_alloc&) {
            err << recipe.program << ": "
                      << EscapeControlCharacters(OutOfMemory(written.filled, Step::Writing)) << '\n';
            status = kFailed;
        } catch (const std::exception& error) {
            err << recipe.program << ": " << EscapeControlCharacters(error.what()) << '\n';
            status = kFailed;
        }
        if (filled_written && !WriteConvertedCopies(platform.Office(), written, recipe.program, out, err))
            status = kFailed;
        // What went where: the values without a place listed after the paths, or one note.
        if (request.report)
            out << FillReport(Form1);
        else if (const std::string unplaced = UnplacedNote(Form1); !unplaced.empty())
            note << recipe.program << ": " << unplaced << '\n';
    }
    return status;
}

} // namespace fill
