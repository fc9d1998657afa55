#pragma once
// Showing a file with the desktop's opener on Linux (xdg-open, which hands it to the
// application the desktop has for its type).
#include <filesystem>
#include <string>

namespace fill {

// Whether CADASTRE_FILL_NO_OPEN (any value but empty) turns showing the filled copy off.
bool ShowingTurnedOff();

// Runs xdg-open (found on PATH) on `file` and waits for it, its own output put away. Gives ""
// when it says the file is shown, else one line saying why it is not: no xdg-open, or its
// failure with its exit status. Never throws.
std::string OpenWithDesktop(const std::filesystem::path& file);

} // namespace fill
