#include "runtime/windows/error_report.h"

#include "runtime/windows/wide_text.h"

#include <windows.h>

#include <string>

namespace fill::windows {

void ShowErrorReport(std::string_view title, std::string_view text)
{
    MessageBoxW(nullptr, Utf8ToWide(text).c_str(), Utf8ToWide(title).c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
}

} // namespace fill::windows
