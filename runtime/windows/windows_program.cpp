// The program's edge on Windows: where Word is registered, COM for the thread, then, where Word
// can be started, the form's window, its fill job and the message loop until the program ends;
// elsewhere the program without Word.
#include "runtime/program_main.h"

#include "runtime/fill_job.h"
#include "runtime/fill_report.h"
#include "runtime/message_text.h"
#include "runtime/windows/com_initialization.h"
#include "runtime/windows/command_line.h"
#include "runtime/windows/error_report.h"
#include "runtime/windows/exit_status.h"
#include "runtime/windows/form_window.h"
#include "runtime/windows/standard_handles.h"
#include "runtime/windows/windows_platform.h"
#include "runtime/windows/without_word.h"
#include "runtime/windows/word_connector.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fill {

namespace {

// Takes --report out of the arguments Word's fill job reads (its data file is the first after
// the program's name); gives whether it was there.
bool TakeReportOption(std::vector<std::string>& arguments)
{
    const auto end = std::remove(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end(), "--report");
    const bool given = end != arguments.end();
    arguments.erase(end, arguments.end());
    return given;
}

} // namespace

int RunProgram(const Recipe& recipe)
{
    try {
        std::vector<std::string> arguments = windows::CommandLineArguments();
        // Where Word's ProgID is not registered COM cannot find it either; the program without
        // Word then starts without COM and the window DLLs it would load.
        if (!windows::WordRegistered())
            return windows::RunWithoutWord(arguments, recipe);
        windows::ComInitialization com;
        std::optional<com::ObjectRef> word = windows::FindWord();
        if (!word)
            return windows::RunWithoutWord(arguments, recipe);
        // Declared after COM, so every Word reference goes before COM does.
        const bool report = TakeReportOption(arguments);
        windows::WindowsPlatform platform(windows::ConnectorStartingWith(std::move(*word)));
        TForm1 Form1(platform, recipe, arguments);
        windows::FormWindow window(Form1, platform, windows::ShowErrorReport);
        window.Create();
        const int status = window.RunMessageLoop();
        // What went where in the last run, as without Word; the note shows no dialog.
        if (Form1.DocumentOpened()) {
            if (report)
                windows::WriteToStandardHandle(STD_OUTPUT_HANDLE, FillReport(Form1));
            else if (const std::string unplaced = UnplacedNote(Form1); !unplaced.empty())
                windows::WriteToStandardHandle(STD_ERROR_HANDLE, std::string(recipe.program) + ": " + unplaced + "\n");
        }
        return status;
    } catch (const std::exception& error) {
        windows::ShowErrorReport(recipe.program, EscapeControlCharacters(error.what()));
    } catch (...) {
        windows::ShowErrorReport(recipe.program, "unknown error");
    }
    return windows::kFailed;
}

} // namespace fill
