#pragma once
// The standard error report of an escaped error.
#include <functional>
#include <string_view>

namespace fill::windows {

// Shows an error to the user, titled with the program's title.
using ErrorReport = std::function<void(std::string_view title, std::string_view text)>;

// A message box with the error icon and the text; never fails (nothing shows when it cannot).
void ShowErrorReport(std::string_view title, std::string_view text);

} // namespace fill::windows
