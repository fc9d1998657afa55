// Where fill-refined-lots finds its lot template: beside itself, else in the installation's
// share/cadastre-fill folder; in neither, the message names both places.
#include "support/bounded_run.h"
#include "support/test_support.h"

#include "recipes/table_blocks/table_blocks.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(LotTemplatePlace, BesideTheProgramElseInTheInstallationsDataFolder)
{
    testing_support::TempDir prefix;
    const fs::path examples = fs::path(FILL_SOURCE_DIR) / "examples" / "refined_lots";
    const std::string name(fill::table_blocks::kLotTemplateDocument);
    fs::create_directories(prefix / "bin");
    fs::copy_file(fs::path(FILL_BIN_DIR) / "fill-refined-lots", prefix / "bin" / "fill-refined-lots");
    fs::copy_file(examples / "refined_lots.doc", prefix / "kpt.doc");
    fs::copy_file(examples / "refined_lots.txt", prefix / "kpt.txt");
    const auto run = [&] {
        return testing_support::RunBounded(prefix / "bin" / "fill-refined-lots", {(prefix / "kpt.txt").string()}, prefix.path());
    };

    const auto nowhere = run();
    EXPECT_EQ(nowhere.status, 2);
    EXPECT_EQ(nowhere.err, "fill-refined-lots: cannot open the document " + (prefix / "bin" / name).string() +
                               ": it is neither there nor in " + (prefix / "share" / "cadastre-fill" / name).string() + "\n");
    EXPECT_FALSE(fs::exists(prefix / "kpt.filled.docx"));

    fs::create_directories(prefix / "share" / "cadastre-fill");
    fs::copy_file(examples / name, prefix / "share" / "cadastre-fill" / name);
    const auto installed = run();
    EXPECT_EQ(installed.status, 0) << installed.err;
    EXPECT_TRUE(fs::exists(prefix / "kpt.filled.docx"));
}

} // namespace
