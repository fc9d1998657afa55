#include "runtime/second_document.h"

namespace fill {

std::filesystem::path SecondDocumentPath(const std::filesystem::path& executable_folder, const std::filesystem::path& name)
{
    const std::filesystem::path beside = executable_folder / name;
    std::error_code failed;
    if (std::filesystem::exists(beside, failed))
        return beside;
    const std::filesystem::path installed = InstalledSecondDocumentPath(executable_folder, name);
    if (std::filesystem::exists(installed, failed))
        return installed;
    return beside;
}

std::filesystem::path InstalledSecondDocumentPath(const std::filesystem::path& executable_folder, const std::filesystem::path& name)
{
    return (executable_folder.parent_path() / "share" / std::filesystem::path(kDataFolderName) / name).lexically_normal();
}

} // namespace fill
