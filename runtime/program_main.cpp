#include "runtime/program_main.h"

#include "runtime/command_line.h"
#include "runtime/fill_job.h"
#include "runtime/linux_platform.h"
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

// The report of memory running out, naming the file and the step: "X.doc: out of memory while
// opening the document" (the bare "std::bad_alloc" says neither).
std::string OutOfMemory(const std::filesystem::path& file, const std::string& step)
{
    return (file.empty() ? std::string() : file.string() + ": ") + "out of memory while " + step;
}

} // namespace

int RunProgram(int argc, char** argv, const Recipe& recipe)
{
    // Past the file-size limit a write then fails with EFBIG, which the save reports and cleans
    // up after, instead of the signal killing the program with a temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string data_file;
    const std::vector<std::string> command_line(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const auto status = HandleCommandLine(command_line, recipe, data_file, std::cout, std::cerr))
        return *status;
    std::vector<std::string> arguments{argc > 0 ? argv[0] : std::string(recipe.program), data_file};
    LinuxPlatform platform;
    TForm1 Form1(platform, recipe, arguments);

    // The standard error report, one line per message with its control characters escaped:
    // there is no window to keep open for a rerun here.
    std::optional<std::string> escaped;
    try {
        Form1.FormCreate();
    } catch (const std::bad_alloc&) {
        escaped = OutOfMemory(Form1.TargetPath(), Form1.DocumentOpened() ? "filling the document" : "opening the document");
    } catch (const std::exception& error) {
        escaped = error.what();
    }

    if (Form1.OpenFailure()) {
        std::cerr << recipe.program << ": "
                  << EscapeControlCharacters("cannot open the document " + Form1.OpenFailedDocument().string() + ": " +
                                             *Form1.OpenFailure())
                  << '\n';
        return kFailed;
    }
    int status = escaped ? kFailed : Form1.SwallowedErrors() > 0 ? kGuardSwallowed : kComplete;
    if (escaped)
        std::cerr << recipe.program << ": " << EscapeControlCharacters(*escaped) << '\n';
    if (Form1.DocumentOpened()) {
        try {
            std::cout << platform.WriteFilledCopy(Form1.TargetPath()).string() << '\n';
        } catch (const std::bad_alloc&) {
            std::cerr << recipe.program << ": "
                      << EscapeControlCharacters(OutOfMemory(FilledCopyPath(Form1.TargetPath()), "writing the filled copy"))
                      << '\n';
            status = kFailed;
        } catch (const std::exception& error) {
            std::cerr << recipe.program << ": " << EscapeControlCharacters(error.what()) << '\n';
            status = kFailed;
        }
    }
    return status;
}

} // namespace fill
