// The program's edge on Windows: COM for the thread, the form's window, its fill job, and the
// message loop until the program ends.
#include "runtime/program_main.h"

#include "runtime/fill_job.h"
#include "runtime/message_text.h"
#include "runtime/windows/com_initialization.h"
#include "runtime/windows/command_line.h"
#include "runtime/windows/error_report.h"
#include "runtime/windows/exit_status.h"
#include "runtime/windows/form_window.h"
#include "runtime/windows/windows_platform.h"

#include <exception>

namespace fill {

int RunProgram(const Recipe& recipe)
{
    try {
        windows::ComInitialization com;
        // Declared after COM, so every Word reference goes before COM does.
        windows::WindowsPlatform platform;
        TForm1 Form1(platform, recipe, windows::CommandLineArguments());
        windows::FormWindow window(Form1, platform, windows::ShowErrorReport);
        window.Create();
        return window.RunMessageLoop();
    } catch (const std::exception& error) {
        windows::ShowErrorReport(recipe.program, EscapeControlCharacters(error.what()));
    } catch (...) {
        windows::ShowErrorReport(recipe.program, "unknown error");
    }
    return windows::kFailed;
}

} // namespace fill
