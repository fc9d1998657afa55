#pragma once
// Where a program's second document (fill-refined-lots' lot template) is taken from.
#include <filesystem>
#include <string_view>

namespace fill {

// The installed data folder's name for the program's own files, under share/.
inline constexpr std::string_view kDataFolderName = "cadastre-fill";

// `name` beside the executable when it is there (as the Windows installer puts it, and as a user
// may put their own), else in the installation's data folder, `executable_folder`/../share/
// cadastre-fill, when it is there; beside the executable when neither holds it, so that the
// failure names the first place looked. Never fails.
std::filesystem::path SecondDocumentPath(const std::filesystem::path& executable_folder, const std::filesystem::path& name);

// `name` in the installation's data folder: `executable_folder`/../share/cadastre-fill/name,
// normalised. Never fails.
std::filesystem::path InstalledSecondDocumentPath(const std::filesystem::path& executable_folder, const std::filesystem::path& name);

} // namespace fill
