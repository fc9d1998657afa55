#include "runtime/office/private_folder.h"

#include "messages/translation.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace fill {

PrivateFolder::PrivateFolder(const std::string& prefix)
{
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error)
        temp = "/tmp";
    std::string pattern = (temp / (prefix + "XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw FillError(messages::Tr("cannot make a temporary folder in {1}: {2}", temp.string(), std::strerror(errno)));
    path_ = pattern;
}

void PrivateFolder::Remove() noexcept
{
    if (path_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    path_.clear();
}

} // namespace fill
