// The fill job and its operations driven over the late-bound mapping, against the recording Word.
#include "com/recording_word.h"
#include "runtime/com/com_word_application.h"
#include "runtime/fill_job.h"
#include "runtime/fill_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace com_testing;
using fill::com::ComWordApplication;

// A platform whose Word is the recording one, reached through the COM mapping.
class RecordingPlatform : public fill::Platform {
public:
    fill::WordApplication& CreateWordApplication(fill::ConnectKind kind) override
    {
        applications.push_back(std::make_unique<ComWordApplication>(kind, [this](fill::ConnectKind asked) {
            connects.push_back(asked);
            return word.application;
        }));
        return *applications.back();
    }
    void ProcessMessages() override {}
    void SleepOneMillisecond() override {}
    std::filesystem::path ExecutableFolder() const override { return "/opt/fill"; }
    void ReportSwallowed(std::string_view, std::string_view what) override { swallowed.emplace_back(what); }

    RecordingWord word;
    std::vector<fill::ConnectKind> connects;
    std::vector<std::string> swallowed;
    std::vector<std::unique_ptr<ComWordApplication>> applications;
};

fill::Recipe TestRecipe(fill::OpenForm form = fill::OpenForm::TwelveArguments,
                        fill::BookmarkVariant bookmarks = fill::BookmarkVariant::InsertAfter)
{
    fill::Recipe recipe;
    recipe.program = "fill-test";
    recipe.open_form = form;
    recipe.bookmarks = bookmarks;
    recipe.run = [](fill::FillJob&) {};
    return recipe;
}

// A form connected to the recording Word with its document open and a job over an empty data
// file, the recording cleared.
struct ConnectedJob {
    explicit ConnectedJob(fill::Recipe recipe = TestRecipe())
        : form(platform, std::move(recipe), {"fill-test", "/d/plan.txt"}),
          job(form, fill::DataFile::FromBytes("", "plan.txt"))
    {
        form.WordApplication1.Connect();
        form.WordApplication1.DocumentsOpen("/d/plan.doc", fill::OpenForm::TwelveArguments);
        platform.word.calls.clear();
    }
    RecordingPlatform platform;
    fill::TForm1 form;
    fill::FillJob job;
};

TEST(ComFill, DuplicateTableBlockCopiesTheTemplateAndPastesItAtTheEnd)
{
    struct Case {
        fill::BlockExtent extent;
        Lines selecting;
    };
    const Case cases[] = {
        {fill::BlockExtent::FirstTwoRows,
         Joined({{"get " + kAD + ".Tables", "call|get " + kAD + ".Tables.Item(2)",
                  "call " + kAD + ".Tables.Item(2).Cell(1, 1)", "call " + kAD + ".Tables.Item(2).Cell(1, 1).Select()"},
                 OnSelection("SelectRow()"),
                 OnSelection("MoveDown(5, 1, 1)")})},
        {fill::BlockExtent::WholeTable,
         {"get " + kAD + ".Tables", "call|get " + kAD + ".Tables.Item(2)",
          "call " + kAD + ".Tables.Item(2).Select()"}},
    };
    for (const auto& c : cases) {
        ConnectedJob run;
        fill::DuplicateTableBlock(run.job, 2, c.extent);
        EXPECT_EQ(run.platform.word.calls,
                  Joined({c.selecting, OnSelection("Copy()"), OnSelection("EndKey(6, -)"), OnSelection("TypeParagraph()"),
                          OnSelection("Paste()")}));
        EXPECT_EQ(run.platform.word.LiveIntermediates(), 2) << "the document and its selection";
    }
}

TEST(ComFill, AFormulaWithSymbolsAndASubscript)
{
    ConnectedJob run;
    fill::WordSelection& selection = run.job.Selection();
    selection.MoveUp(fill::WdUnit::Paragraph, 1, fill::WdExtend::Omitted);
    fill::TypeSymbol(run.job, 68);  // Delta
    selection.TypeText("P=3.5m");
    fill::TypeSubscript(run.job, "t");
    fill::TypeSymbol(run.job, 214);  // radical
    selection.TypeText(" P ");
    const Lines font = {"get " + kSel + ".Font"};
    EXPECT_EQ(run.platform.word.calls,
              Joined({OnSelection("MoveUp(4, 1, -)"), OnSelection("InsertSymbol(-4028, \"Symbol\", true, -)"),
                      OnSelection("TypeText(\"P=3.5m\")"), font, {"put " + kSel + ".Font.Subscript = 1"},
                      OnSelection("TypeText(\"t\")"), font, {"put " + kSel + ".Font.Subscript = 0"},
                      OnSelection("InsertSymbol(-3882, \"Symbol\", true, -)"), OnSelection("TypeText(\" P \")")}));
}

TEST(ComFill, TypeSuperscriptSwitchesSuperscriptAroundTheText)
{
    ConnectedJob run;
    fill::TypeSuperscript(run.job, "2");
    const Lines font = {"get " + kSel + ".Font"};
    EXPECT_EQ(run.platform.word.calls, Joined({font, {"put " + kSel + ".Font.Superscript = 1"},
                                               OnSelection("TypeText(\"2\")"), font,
                                               {"put " + kSel + ".Font.Superscript = 0"}}));
}

TEST(ComFill, InsertIntoBookmarkNameAsksFirstAndWritesInTheDeliverablesVariant)
{
    const Lines exists = {"get " + kAD + ".Bookmarks", "call " + kAD + ".Bookmarks.Exists(\"Адрес\")"};
    const Lines item = {"get " + kAD + ".Bookmarks", "call|get " + kAD + ".Bookmarks.Item(\"Адрес\")"};
    struct Case {
        fill::BookmarkVariant variant;
        bool exists;
        Lines expected;
    };
    const Case cases[] = {
        {fill::BookmarkVariant::InsertAfter, true,
         Joined({exists, item,
                 {"get " + kAD + ".Bookmarks.Item(\"Адрес\").Range",
                  "call " + kAD + ".Bookmarks.Item(\"Адрес\").Range.InsertAfter(\"г. Тверь\")"}})},
        {fill::BookmarkVariant::SelectAndType, true,
         Joined({exists, item, {"call " + kAD + ".Bookmarks.Item(\"Адрес\").Select()"},
                 OnSelection("TypeText(\"г. Тверь\")")})},
        {fill::BookmarkVariant::InsertAfter, false, exists},
        {fill::BookmarkVariant::SelectAndType, false, exists},
    };
    for (const auto& c : cases) {
        ConnectedJob run(TestRecipe(fill::OpenForm::TwelveArguments, c.variant));
        run.platform.word.results["Exists"] = c.exists;
        run.job.InsertIntoBookmarkName("Адрес", "г. Тверь");
        EXPECT_EQ(run.platform.word.calls, c.expected);
        EXPECT_EQ(run.platform.word.LiveIntermediates(), 2) << "the document and its selection";
    }
}

TEST(ComFill, TheJobConnectsOpensSelectsAndShowsWordBeforeReadingTheData)
{
    struct Case {
        fill::OpenForm form;
        int omitted;
    };
    for (const Case c : {Case{fill::OpenForm::TwelveArguments, 8}, Case{fill::OpenForm::FifteenArguments, 11}}) {
        RecordingPlatform platform;
        fill::TForm1 form(platform, TestRecipe(c.form), {"fill-test", "/нет/план.txt"});
        // The data file does not exist: its error escapes once Word shows the document.
        EXPECT_THROW(form.FormCreate(), fill::DataFileError);
        std::string open = "call Application.Documents.Open(\"/нет/план.doc\", false, -, false";
        for (int i = 0; i < c.omitted; ++i)
            open += ", -";
        EXPECT_EQ(platform.word.calls,
                  (Lines{"get Application.Documents", "get Application.Documents.Count",
                         "get Application.DisplayAlerts", "put Application.DisplayAlerts = 0",
                         "get Application.AutomationSecurity", "put Application.AutomationSecurity = 3",
                         open + ")", "put Application.AutomationSecurity = 1",
                         "put Application.DisplayAlerts = -1", "get Document.ActiveWindow",
                         "get Document.ActiveWindow.Selection", "get Application.Options",
                         "get Application.Options.ReplaceSelection", "call " + kAD + ".Select()",
                         "put Application.Visible = true", "call Application.ShowMe()"}));
        EXPECT_EQ(platform.connects, std::vector<fill::ConnectKind>{fill::ConnectKind::RunningOrNew});
        EXPECT_TRUE(form.DocumentOpened());
        EXPECT_FALSE(form.TerminationRequested());
    }
}

TEST(ComFill, AWordThatCannotOpenTheDocumentEndsTheJobQuietly)
{
    RecordingPlatform platform;
    platform.word.failing.insert("Open");
    fill::TForm1 form(platform, TestRecipe(), {"fill-test", "/d/plan.txt"});
    form.FormCreate();
    EXPECT_FALSE(form.DocumentOpened());
    ASSERT_TRUE(form.OpenFailure().has_value());
    EXPECT_EQ(*form.OpenFailure(), "Documents.Open(\"/d/plan.doc\"): Open: refused by the fake");
    EXPECT_TRUE(form.TerminationRequested());
    EXPECT_EQ(platform.word.LiveIntermediates(), 0);
    // The Word that could not open it is not left hidden.
    ASSERT_FALSE(platform.word.calls.empty());
    EXPECT_EQ(platform.word.calls.back(), "put Application.Visible = true");
}

// A failure while opening leaves no Word hidden holding what it opened: each Word connected by
// then is shown (none is closed); one never connected is not asked.
TEST(ComFill, AFailedOpenLeavesNoWordHidden)
{
    struct Case {
        const char* failing;
        long shown;
    };
    // The target refused: only the first Word was connected. Selecting the target refused: both
    // documents, the lot template in a second Word, were open by then.
    for (const Case c : {Case{"Open", 1}, Case{"Select", 2}}) {
        RecordingPlatform platform;
        fill::Recipe recipe = TestRecipe();
        recipe.second_document = "КПТ.doc";
        platform.word.failing = {c.failing};
        fill::TForm1 form(platform, recipe, {"fill-test", "/d/plan.txt"});
        form.FormCreate();
        ASSERT_TRUE(form.OpenFailure().has_value()) << c.failing;
        EXPECT_EQ(std::count(platform.word.calls.begin(), platform.word.calls.end(), "put Application.Visible = true"), c.shown)
            << c.failing;
        EXPECT_EQ(platform.word.calls.back(), "put Application.Visible = true") << c.failing;
    }
}

} // namespace
