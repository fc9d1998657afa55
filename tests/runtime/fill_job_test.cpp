#include "runtime/fill_job.h"
#include "runtime/loop_progress.h"
#include "runtime/standalone/standalone_platform.h"
#include "support/body_xml.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;

struct PathCase {
    const char* data;
    const char* target;
};

TEST(TargetDocumentPath, DropsTheLastThreeCharactersAndAppendsDoc)
{
    const PathCase cases[] = {
        {"C:\\d\\plan.txt", "C:\\d\\plan.doc"},
        {"C:\\d\\plan", "C:\\d\\pdoc"},
        {"/d/план.txt", "/d/план.doc"},
        {"/d/данные", "/d/данdoc"},  // characters, not bytes
        {"abcd", "adoc"},
        {"abc", "doc"},
        {"a", "doc"},
        {"", "doc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fill::TargetDocumentPath(c.data), c.target) << c.data;
}

TEST(FilledCopyPath, ReplacesDocWithFilledDocx)
{
    EXPECT_EQ(fill::FilledCopyPath("/d/plan.doc"), "/d/plan.filled.docx");
    EXPECT_EQ(fill::FilledCopyPath("/d/pdoc"), "/d/pdoc.filled.docx");
    EXPECT_EQ(fill::FilledCopyPath("doc"), "doc.filled.docx");
}

// A recipe that types the first data line into cell (1, 1), then runs `then`.
fill::Recipe CellRecipe(std::function<void(fill::FillJob&)> then = {})
{
    fill::Recipe recipe;
    recipe.program = "fill-test";
    recipe.run = [then](fill::FillJob& job) {
        job.Document().TableCellSelect(1, 1, 1);
        job.Selection().TypeText(job.Data().ReadValue());
        if (then)
            then(job);
    };
    return recipe;
}

class FillJobTest : public ::testing::Test {
protected:
    void SetUp() override { WriteDocument(dir / "plan.doc", TableXml({{"", ""}}) + Para()); }
    TempDir dir;
};

TEST_F(FillJobTest, CompleteRunFillsTheDocumentAndRequestsTermination)
{
    WriteBytes(dir / "plan.txt", "value\n");
    JobRun run = RunJob(CellRecipe(), dir / "plan.txt");
    EXPECT_FALSE(run.escaped);
    EXPECT_TRUE(run.form->TerminationRequested());
    EXPECT_EQ(run.form->SwallowedErrors(), 0);
    EXPECT_EQ(run.Document().CellText(1, 1, 1), "value");
}

TEST_F(FillJobTest, MissingDocumentEndsTheJobBeforeTheDataFileIsOpened)
{
    // No data file either: were it opened, the error would escape.
    JobRun run = RunJob(CellRecipe(), dir / "other.txt");
    EXPECT_FALSE(run.escaped);
    EXPECT_FALSE(run.form->DocumentOpened());
    ASSERT_TRUE(run.form->OpenFailure());
    EXPECT_NE(run.form->OpenFailure()->find("other.doc"), std::string::npos);
}

TEST_F(FillJobTest, MissingDataFileEscapesWithTheDocumentOpen)
{
    std::filesystem::copy_file(dir / "plan.doc", dir / "gone.doc");
    JobRun run = RunJob(CellRecipe(), dir / "gone.txt");
    ASSERT_TRUE(run.escaped);
    EXPECT_NE(run.escaped->find("gone.txt"), std::string::npos);
    EXPECT_TRUE(run.form->DocumentOpened());
    EXPECT_FALSE(run.form->TerminationRequested());
    EXPECT_EQ(run.Document().CellText(1, 1, 1), "");
}

TEST_F(FillJobTest, BadFirstKindDigitEscapes)
{
    for (const char* first : {"", "#", "#x", "x"}) {
        WriteBytes(dir / "plan.txt", std::string(first) + "\nvalue\n");
        fill::Recipe recipe = CellRecipe();
        recipe.start = fill::RecipeStart::KindDigitRead;
        JobRun run = RunJob(recipe, dir / "plan.txt");
        EXPECT_TRUE(run.escaped) << first;
        EXPECT_EQ(run.Document().CellText(1, 1, 1), "") << first;
    }
}

TEST_F(FillJobTest, KindDigitIsReadBeforeTheRecipe)
{
    WriteBytes(dir / "plan.txt", "#4\nvalue\n");
    fill::Recipe recipe = CellRecipe();
    recipe.start = fill::RecipeStart::KindDigitRead;
    int kind = -1;
    recipe.run = [&kind](fill::FillJob& job) { kind = job.kind; };
    JobRun run = RunJob(recipe, dir / "plan.txt");
    EXPECT_EQ(kind, 4);
}

TEST_F(FillJobTest, GuardKeepsWhatWasWrittenAndCountsTheSwallowedError)
{
    WriteBytes(dir / "plan.txt", "value\n");
    JobRun run = RunJob(CellRecipe([](fill::FillJob& job) { job.Document().TableCellSelect(36, 1, 1); }),
                        dir / "plan.txt");
    EXPECT_FALSE(run.escaped);
    EXPECT_EQ(run.form->SwallowedErrors(), 1);
    ASSERT_EQ(run.platform->reports.size(), 1u);
    EXPECT_NE(run.platform->reports[0].find("table 36"), std::string::npos) << run.platform->reports[0];
    EXPECT_EQ(run.Document().CellText(1, 1, 1), "value");
}

TEST_F(FillJobTest, EndOfDataLeavesTheJobWithoutAnError)
{
    WriteBytes(dir / "plan.txt", "value\n");
    bool after_check = false;
    JobRun run = RunJob(CellRecipe([&](fill::FillJob& job) {
                            job.Data().ReadValue(fill::EndCheck::Apply);
                            after_check = true;
                        }),
                        dir / "plan.txt");
    EXPECT_FALSE(run.escaped);
    EXPECT_FALSE(after_check);
    EXPECT_EQ(run.form->SwallowedErrors(), 0);
    EXPECT_EQ(run.Document().CellText(1, 1, 1), "value");
}

TEST_F(FillJobTest, EndOfDataInsideAnInnerGuardIsNotSwallowed)
{
    WriteBytes(dir / "plan.txt", "value\n");
    bool after_guard = false;
    JobRun run = RunJob(CellRecipe([&](fill::FillJob& job) {
                            job.Guard("inner", [&] { job.Data().ReadValue(fill::EndCheck::Apply); });
                            after_guard = true;
                        }),
                        dir / "plan.txt");
    EXPECT_FALSE(after_guard);
    EXPECT_EQ(run.form->SwallowedErrors(), 0);
}

TEST_F(FillJobTest, AStalledLoopPassesEveryGuardAndEndsTheRecipeAsOneSwallowedError)
{
    WriteBytes(dir / "plan.txt", "value\n#1\n");
    for (auto guard : {fill::RecipeGuard::WholeRecipe, fill::RecipeGuard::PerSection}) {
        bool after_guard = false;
        fill::Recipe recipe = CellRecipe([&](fill::FillJob& job) {
            job.Data().ReadCurrent();
            fill::LoopProgress lots(job.Data(), "lot");
            job.Guard("section", [&] {
                job.Guard("record", [&] {
                    lots.BeginTurn(7);
                    lots.BeginTurn(9);
                });
            });
            after_guard = true;
        });
        recipe.guard = guard;
        JobRun run = RunJob(recipe, dir / "plan.txt");
        EXPECT_FALSE(run.escaped) << *run.escaped;
        EXPECT_FALSE(after_guard);
        EXPECT_EQ(run.form->SwallowedErrors(), 1);
        ASSERT_EQ(run.platform->reports.size(), 1u);
        EXPECT_EQ(run.platform->reports[0], "recipe stopped: " + (dir / "plan.txt").string() +
                                                ":2: a lot turn at table 7 read no new line of the data file; "
                                                "the recipe ends here");
        EXPECT_EQ(run.Document().CellText(1, 1, 1), "value");
    }
}

TEST_F(FillJobTest, InsertIntoBookmarkNameVariants)
{
    WriteDocument(dir / "marks.doc", BookmarkPara("Адрес: ", "AddressLot", 1) + Para());
    WriteBytes(dir / "marks.txt", "");
    for (auto variant : {fill::BookmarkVariant::InsertAfter, fill::BookmarkVariant::SelectAndType}) {
        fill::Recipe recipe;
        recipe.program = "fill-test";
        recipe.bookmarks = variant;
        recipe.run = [](fill::FillJob& job) {
            job.InsertIntoBookmarkName("Missing", "nothing");
            job.InsertIntoBookmarkName("AddressLot", "ул. Луговая, 12");
        };
        JobRun run = RunJob(recipe, dir / "marks.txt");
        EXPECT_EQ(run.form->SwallowedErrors(), 0);
        EXPECT_EQ(run.Document().BookmarkParagraphText("AddressLot"), "Адрес: ул. Луговая, 12");
        EXPECT_EQ(run.Document().BookmarkText("AddressLot"), "");
    }
}

} // namespace
