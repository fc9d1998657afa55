#include "fuzz/scratch_folder.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fuzzing {

namespace {

// Owns the folder; its destructor runs at exit.
struct OwnedFolder {
    OwnedFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fill-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder");
        path = pattern;
    }
    ~OwnedFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

} // namespace

const std::filesystem::path& ScratchFolder()
{
    static const OwnedFolder folder;
    return folder.path;
}

void Fault(const char* what, const char* detail)
{
    std::fprintf(stderr, "fuzz fault: %s: %s\n", what, detail);
    std::abort();
}

} // namespace fuzzing
