#pragma once
// A folder of the program's own under the system's temporary folder, removed with everything in
// it when the object goes.
#include "runtime/errors.h"

#include <filesystem>
#include <string>

namespace fill {

class PrivateFolder {
public:
    // Makes "<temp>/<prefix>XXXXXX" readable by this user only; throws FillError when it cannot.
    explicit PrivateFolder(const std::string& prefix);
    ~PrivateFolder() { Remove(); }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Removes the folder now; later calls do nothing.
    void Remove() noexcept;

private:
    std::filesystem::path path_;
};

} // namespace fill
