#include "fuzz/scratch_folder.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fuzzing {

namespace {

// A fresh folder under `parent`; empty when none can be made there.
std::string FreshFolderIn(const std::filesystem::path& parent)
{
    std::string pattern = (parent / "fill-fuzz-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Owns the folder; its destructor runs at exit. Under $TMPDIR when it is set, else in memory
// (/dev/shm) where that can be written, for every run writes its data file there; else in the
// system's temporary folder.
struct OwnedFolder {
    OwnedFolder()
    {
        const char* tmpdir = std::getenv("TMPDIR");
        std::string made = tmpdir && *tmpdir ? std::string() : FreshFolderIn("/dev/shm");
        if (made.empty())
            made = FreshFolderIn(std::filesystem::temp_directory_path());
        if (made.empty())
            throw std::runtime_error("cannot make a scratch folder");
        path = made;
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
