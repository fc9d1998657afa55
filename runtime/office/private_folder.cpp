#include "runtime/office/private_folder.h"

#include "runtime/utf8_path.h"

#include "messages/translation.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

namespace fill {

PrivateFolder::PrivateFolder(const std::string& prefix)
{
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
#ifdef _WIN32
    // A fresh name under the user's temporary folder, which only the user may read.
    if (error)
        throw FillError(messages::Tr("cannot make a temporary folder in {1}: {2}", "%TEMP%", error.message()));
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = temp / PathFromUtf8(prefix + std::to_string(random()));
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = candidate;
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    throw FillError(messages::Tr("cannot make a temporary folder in {1}: {2}", PathToUtf8(temp),
                                 std::system_category().message(static_cast<int>(GetLastError()))));
#else
    if (error)
        temp = "/tmp";
    std::string pattern = (temp / (prefix + "XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw FillError(messages::Tr("cannot make a temporary folder in {1}: {2}", temp.string(), std::strerror(errno)));
    path_ = pattern;
#endif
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
