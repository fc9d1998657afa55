// A deliverable's second document: opened from the program's folder in a second Word that is
// always started anew, shown with the target, and reachable from the fill job.
#include "runtime/fill_job.h"
#include "runtime/standalone/standalone_platform.h"
#include "support/body_xml.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

class FolderPlatform : public RecordingPlatform {
public:
    explicit FolderPlatform(fs::path folder) : folder_(std::move(folder)) {}
    fs::path ExecutableFolder() const override { return folder_; }

private:
    fs::path folder_;
};

fill::EngineWordApplication& Engine(fill::WordApplication* word) { return *static_cast<fill::EngineWordApplication*>(word); }

class SecondWordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(dir / "bin");
        WriteDocument(dir / "bin" / "Лист участка.doc", Para("Лист") + TableXml({{"из второго"}}) + Para());
        WriteDocument(dir / "plan.doc", TableXml({{"", ""}}) + Para());
        WriteBytes(dir / "plan.txt", "");
        platform = std::make_unique<FolderPlatform>(dir / "bin");
    }
    // A recipe with the second document that pastes its first table at the end of the target.
    static fill::Recipe CopyingRecipe()
    {
        fill::Recipe recipe;
        recipe.program = "fill-test";
        recipe.second_document = "Лист участка.doc";
        recipe.run = [](fill::FillJob& job) {
            job.SecondWord().ActiveDocument().TableSelect(1);
            job.SecondWord().Selection().Copy();
            job.Selection().EndKey(fill::WdUnit::Story);
            job.Selection().TypeParagraph();
            job.Selection().Paste();
        };
        return recipe;
    }

    TempDir dir;
    std::unique_ptr<FolderPlatform> platform;
};

TEST_F(SecondWordTest, TheSecondDocumentOpensInANewWordBesideTheProgramAndIsShown)
{
    fill::TForm1 form(*platform, CopyingRecipe(), {"fill-test", (dir / "plan.txt").string()});
    form.FormCreate();
    ASSERT_FALSE(form.OpenFailure()) << *form.OpenFailure();
    EXPECT_EQ(form.SecondDocumentPath(), dir / "bin" / "Лист участка.doc");
    ASSERT_NE(form.WordApplication2, nullptr);
    EXPECT_EQ(Engine(&form.WordApplication1).Kind(), fill::ConnectKind::RunningOrNew);
    EXPECT_EQ(Engine(form.WordApplication2).Kind(), fill::ConnectKind::NewInstance);
    EXPECT_TRUE(Engine(form.WordApplication2).Visible());
    EXPECT_TRUE(Engine(&form.WordApplication1).Visible());
    EXPECT_EQ(Engine(form.WordApplication2).FindDocument(dir / "plan.doc"), nullptr);
    engine::Document* target = Engine(&form.WordApplication1).FindDocument(dir / "plan.doc");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(form.SwallowedErrors(), 0) << platform->reports.front();
    EXPECT_EQ(target->TableCount(), 2);
    EXPECT_EQ(target->CellText(2, 1, 1), "из второго");
}

TEST_F(SecondWordTest, AMissingSecondDocumentEndsTheJobBeforeTheDataFileIsOpened)
{
    fs::remove(dir / "bin" / "Лист участка.doc");
    fs::remove(dir / "plan.txt");  // were the data file opened, its error would escape
    fill::TForm1 form(*platform, CopyingRecipe(), {"fill-test", (dir / "plan.txt").string()});
    form.FormCreate();
    ASSERT_TRUE(form.OpenFailure());
    EXPECT_NE(form.OpenFailure()->find("Лист участка.doc"), std::string::npos) << *form.OpenFailure();
    EXPECT_EQ(form.OpenFailedDocument(), dir / "bin" / "Лист участка.doc");
    EXPECT_TRUE(form.TerminationRequested());
}

TEST_F(SecondWordTest, ADeliverableWithoutOneHasNoSecondWord)
{
    fill::Recipe recipe = CopyingRecipe();
    recipe.second_document = {};
    fill::TForm1 form(*platform, recipe, {"fill-test", (dir / "plan.txt").string()});
    form.FormCreate();
    EXPECT_EQ(form.WordApplication2, nullptr);
    EXPECT_TRUE(form.SecondDocumentPath().empty());
    EXPECT_FALSE(form.OpenFailure());
    // The recipe's use of it fails inside the recipe's guard.
    ASSERT_EQ(platform->reports.size(), 1u);
    EXPECT_NE(platform->reports[0].find("WordApplication2"), std::string::npos) << platform->reports[0];
}

} // namespace
