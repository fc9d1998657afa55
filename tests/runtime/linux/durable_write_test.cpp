#include "runtime/platform_io.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The new bytes take the name whole; a write that cannot be made leaves the old file and
// nothing beside it.
TEST(WriteFileDurably, ReplacesWholeOrLeavesTheOldFile)
{
    testing_support::TempDir dir;
    const fs::path file = dir / "entry.ref";
    EXPECT_EQ(fill::WriteFileDurably(file, "first\n"), "");
    EXPECT_EQ(fill::WriteFileDurably(file, "second\n"), "");
    EXPECT_EQ(testing_support::ReadBytes(file), "second\n");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"entry.ref"});

    fs::create_directory(dir / "folder.ref");
    EXPECT_EQ(fill::WriteFileDurably(dir / "folder.ref", "x"), "Is a directory");
    EXPECT_EQ(fill::WriteFileDurably(dir / "missing" / "entry.ref", "x"), "No such file or directory");
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"entry.ref", "folder.ref"}));
    EXPECT_EQ(testing_support::ReadBytes(file), "second\n");
}

} // namespace
