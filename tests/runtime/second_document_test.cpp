#include "runtime/second_document.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The lot template beside the program wins; else the installation's data folder; else the
// place beside the program, which the failure then names.
TEST(SecondDocumentPath, BesideTheProgramThenTheInstalledDataFolder)
{
    testing_support::TempDir prefix;
    const fs::path bin = prefix / "bin";
    const fs::path installed = prefix / "share" / "cadastre-fill" / "КПТ.doc";
    fs::create_directories(bin);
    EXPECT_EQ(fill::SecondDocumentPath(bin, "КПТ.doc"), bin / "КПТ.doc");
    fs::create_directories(installed.parent_path());
    testing_support::WriteBytes(installed, "installed");
    EXPECT_EQ(fill::SecondDocumentPath(bin, "КПТ.doc"), installed);
    testing_support::WriteBytes(bin / "КПТ.doc", "the user's own");
    EXPECT_EQ(fill::SecondDocumentPath(bin, "КПТ.doc"), bin / "КПТ.doc");
}

} // namespace
