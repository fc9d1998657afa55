// The late-bound mapping against the model of Word: Word's own member declarations, and the
// ways a user's Word behaves around the calls.
#include "com/model_word.h"
#include "runtime/com/com_word_application.h"
#include "runtime/fill_job.h"
#include "runtime/fill_operations.h"
#include "runtime/fill_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace com_testing;
using fill::ConnectKind;
using fill::OpenForm;
using fill::WdCollapse;
using fill::WdExtend;
using fill::WdUnit;
using fill::com::ComWordApplication;

struct ModelJob {
    explicit ModelJob(ConnectKind kind = ConnectKind::RunningOrNew) : application(kind, [this](ConnectKind) { return word.application; })
    {
        application.Connect();
    }
    ModelWord word;
    ComWordApplication application;
};

bool Called(const ModelWord& word, const std::string& call)
{
    return std::find(word.calls.begin(), word.calls.end(), call) != word.calls.end();
}

// Every call of the automation interface, as the recipes make them.
const std::function<void(ComWordApplication&)> kEveryCall[] = {
    [](ComWordApplication& w) { w.ActiveDocument().Select(); },
    [](ComWordApplication& w) { w.ActiveDocument().BookmarksExists("Участок"); },
    [](ComWordApplication& w) { w.ActiveDocument().BookmarkRangeInsertAfter("Участок", "ЗУ1"); },
    [](ComWordApplication& w) { w.ActiveDocument().BookmarkSelect("Участок"); },
    [](ComWordApplication& w) { w.ActiveDocument().TableSelect(3); },
    [](ComWordApplication& w) { w.ActiveDocument().TableCellSelect(2, 5, 4); },
    [](ComWordApplication& w) { w.ActiveDocument().TableRowsCount(2); },
    [](ComWordApplication& w) { w.Selection().TypeText("Площадь"); },
    [](ComWordApplication& w) { w.Selection().TypeParagraph(); },
    [](ComWordApplication& w) { w.Selection().InsertRowsBelow(1); },
    [](ComWordApplication& w) { w.Selection().InsertRows(1); },
    [](ComWordApplication& w) { w.Selection().SelectRow(); },
    [](ComWordApplication& w) { w.Selection().MoveDown(WdUnit::Line, 1, WdExtend::Extend); },
    [](ComWordApplication& w) { w.Selection().MoveUp(WdUnit::Paragraph, 1, WdExtend::Omitted); },
    [](ComWordApplication& w) { w.Selection().MoveRight(WdUnit::Character, 1, WdExtend::Omitted); },
    [](ComWordApplication& w) { w.Selection().MoveEnd(WdUnit::Story, 1); },
    [](ComWordApplication& w) { w.Selection().EndKey(WdUnit::Story); },
    [](ComWordApplication& w) { w.Selection().Collapse(WdCollapse::Start); },
    [](ComWordApplication& w) { w.Selection().Delete(WdUnit::Character, 1); },
    [](ComWordApplication& w) { w.Selection().Copy(); },
    [](ComWordApplication& w) { w.Selection().Paste(); },
    [](ComWordApplication& w) { w.Selection().PasteAndFormat(fill::wdPasteDefault); },
    [](ComWordApplication& w) { w.Selection().WholeStory(); },
    [](ComWordApplication& w) { w.Selection().SetFontSubscript(1); },
    [](ComWordApplication& w) { w.Selection().SetFontSuperscript(0); },
    [](ComWordApplication& w) { w.Selection().InsertSymbol(-4028, "Symbol", true); },
    [](ComWordApplication& w) { w.SetVisible(true); },
    [](ComWordApplication& w) { w.ShowMe(); },
    [](ComWordApplication& w) { w.Activate(); },
};

TEST(ComWordModel, EveryCallIsOneWordAcceptsAsDeclared)
{
    for (OpenForm form : {OpenForm::TwelveArguments, OpenForm::FifteenArguments}) {
        ModelJob job;
        job.word.bookmarks_of_opened = {"Участок"};
        ASSERT_NO_THROW(job.application.DocumentsOpen("/d/план.doc", form));
        for (const auto& call : kEveryCall)
            EXPECT_NO_THROW(call(job.application)) << job.word.calls.back();
    }
}

// The fake is as strict as Word: a member Word lacks, the wrong kind of call, too many arguments.
TEST(ComWordModel, TheModelRefusesWhatWordRefuses)
{
    ModelWord word;
    struct Case {
        const char* name;
        InvokeKind kind;
        std::size_t args;
        Refusal refusal;
    };
    for (const Case c : {Case{"Documents", InvokeKind::Method, 0, Refusal::MemberNotFound},
                         Case{"Visible", InvokeKind::PropertyPut, 2, Refusal::BadParamCount},
                         Case{"ShowMe", InvokeKind::PropertyPut, 1, Refusal::MemberNotFound},
                         Case{"ActiveDocuments", InvokeKind::PropertyGet, 0, Refusal::UnknownName}}) {
        try {
            word.application->Invoke(c.name, c.kind, std::vector<Value>(c.args, Value(true)));
            ADD_FAILURE() << c.name << " accepted";
        } catch (const ModelRefusal& refusal) {
            EXPECT_EQ(refusal.Kind(), c.refusal) << c.name;
        }
    }
}

// A click on another document in the middle of a fill does not take the rest of it there.
TEST(ComWordModel, TheFillStaysInItsDocumentWhenAnotherTakesTheFocus)
{
    ModelJob job;
    job.word.bookmarks_of_opened = {"Участок"};
    job.application.DocumentsOpen("/d/план.doc", OpenForm::TwelveArguments);
    job.word.steal_focus_after_calls = 1;
    job.application.ActiveDocument().BookmarkSelect("Участок");
    job.application.Selection().TypeText("ЗУ1");
    job.application.ActiveDocument().TableCellSelect(2, 1, 1);
    job.application.Selection().SetFontSubscript(1);
    job.application.Selection().TypeText("t");
    job.application.ActiveDocument().BookmarkRangeInsertAfter("Участок", ";");
    ASSERT_EQ(job.word.documents.size(), 2u);
    EXPECT_EQ(job.word.active, 1) << "the other document has the focus";
    EXPECT_EQ(job.word.documents[0].text, "ЗУ1[Subscript=1]t;");
    EXPECT_EQ(job.word.documents[1].text, "");
}

// Open of a document open already would give back that copy, maybe filled and unsaved: it is
// shown instead, and the fill refused.
TEST(ComWordModel, ATargetOpenAlreadyIsShownAndNotFilledAgain)
{
    ModelJob job;
    job.word.documents.emplace_back("\\d\\ПЛАН.DOC");
    job.word.documents.emplace_back("C:\\Другой.docx");
    job.word.active = 1;
    try {
        job.application.DocumentsOpen("/d/план.doc", OpenForm::TwelveArguments);
        ADD_FAILURE() << "opened again";
    } catch (const fill::DocumentAlreadyOpen& error) {
        EXPECT_NE(std::string(error.what()).find("/d/план.doc"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(Called(job.word, "Documents.Open"));
    EXPECT_EQ(job.word.active, 0);
    EXPECT_TRUE(job.word.visible);
    EXPECT_EQ(job.word.documents.size(), 2u);
}

// Word resolves a relative name against its own folder: the program's is given as absolute.
TEST(ComWordModel, ARelativeTargetIsOpenedByItsAbsolutePath)
{
    ModelJob job;
    job.application.DocumentsOpen("план.doc", OpenForm::TwelveArguments);
    ASSERT_EQ(job.word.documents.size(), 1u);
    EXPECT_EQ(job.word.documents[0].full_name, (std::filesystem::current_path() / "план.doc").string());
}

// Opening raises no prompt in the hidden Word and runs no macro; Word's settings come back.
TEST(ComWordModel, OpeningWaitsOnNoPromptAndRunsNoMacro)
{
    ModelJob job;
    job.word.prompting_on_open = {"/d/план.doc"};
    job.word.with_open_macro = {"/d/план.doc"};
    ASSERT_NO_THROW(job.application.DocumentsOpen("/d/план.doc", OpenForm::TwelveArguments));
    EXPECT_EQ(job.word.prompt_waited, "");
    EXPECT_EQ(job.word.documents.at(0).macro_runs, 0);
    EXPECT_EQ(job.word.display_alerts, -1);
    EXPECT_EQ(job.word.automation_security, 1);
    EXPECT_FALSE(job.word.documents[0].read_only);

    ModelJob second(ConnectKind::NewInstance);
    second.application.DocumentsOpen("/opt/КПТ.doc", OpenForm::FifteenArguments);
    EXPECT_TRUE(second.word.documents.at(0).read_only) << "the lot template, which a later run opens again";
}

// With the user's ReplaceSelection off, typing over a bookmark still replaces it; the option is
// the user's again when the component lets Word go.
TEST(ComWordModel, TypingReplacesTheSelectionWithTheUsersOptionOff)
{
    ModelJob job;
    job.word.replace_selection = false;
    job.word.bookmarks_of_opened = {"Участок"};
    job.application.DocumentsOpen("/d/план.doc", OpenForm::TwelveArguments);
    job.application.ActiveDocument().BookmarkSelect("Участок");
    job.application.Selection().TypeText("ЗУ1");
    EXPECT_EQ(job.word.documents[0].text, "ЗУ1");
    job.application.Disconnect();
    EXPECT_FALSE(job.word.replace_selection);
}

} // namespace

namespace {

// A platform whose every Word is the model, reached through the COM adapter.
struct ModelWordPlatform : fill::Platform {
    explicit ModelWordPlatform(ModelWord& model) : model_(model) {}
    fill::WordApplication& CreateWordApplication(ConnectKind kind) override
    {
        applications.push_back(std::make_unique<ComWordApplication>(kind, [this](ConnectKind) { return model_.application; }));
        return *applications.back();
    }
    void ProcessMessages() override {}
    void SleepOneMillisecond() override {}
    std::filesystem::path ExecutableFolder() const override { return "/opt/fill"; }
    void ReportSwallowed(std::string_view, std::string_view) override {}
    ModelWord& model_;
    std::vector<std::unique_ptr<ComWordApplication>> applications;
};

// A Word that cannot open the target is shown, not left hidden holding nothing but itself.
TEST(ComWordModel, AWordThatCannotOpenTheTargetIsShown)
{
    ModelWord word;
    word.missing_files = {"/d/план.doc"};
    ModelWordPlatform platform(word);
    fill::Recipe recipe;
    recipe.program = "fill-test";
    recipe.run = [](fill::FillJob&) {};
    fill::TForm1 form(platform, recipe, {"fill-test", "/d/план.txt"});
    form.FormCreate();
    ASSERT_TRUE(form.OpenFailure().has_value());
    EXPECT_TRUE(word.visible);
    EXPECT_TRUE(word.documents.empty());
}

// Values whose bookmark Word's document lacks are kept by the job through Word as through the
// engine: the report names exactly them, with their lines, and the values Word took.
TEST(ComWordModel, ValuesWithoutABookmarkInWordsDocumentAreReported)
{
    ModelWord word;
    word.bookmarks_of_opened = {"Участок", "Адрес"};
    ModelWordPlatform platform(word);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "com-report-план.txt";
    std::ofstream(data, std::ios::binary) << "ЗУ1\nг. Тверь\n1200\n";
    fill::Recipe recipe;
    recipe.program = "fill-test";
    recipe.bookmarks = fill::BookmarkVariant::SelectAndType;
    recipe.run = [](fill::FillJob& job) {
        fill::ValueLine(job, {"Участок", "Участок2"});
        fill::ValueLine(job, {"Адрес"});
        fill::ValueLine(job, {"AreaLot"});
    };
    fill::TForm1 form(platform, recipe, {"fill-test", data.string()});
    form.FormCreate();
    std::filesystem::remove(data);
    ASSERT_TRUE(form.DocumentOpened());
    EXPECT_EQ(word.documents[0].text, "ЗУ1г. Тверь");
    EXPECT_EQ(fill::FillReport(form), data.string() + ":1: no bookmark Участок2 for \"ЗУ1\"\n" + data.string() +
                                          ":3: no bookmark AreaLot for \"1200\"\n"
                                          "values written: 2; values without a place: 2\n");
    EXPECT_EQ(fill::UnplacedNote(form), "2 values found no place in the document; --report lists them");
}

// ShowMe may fail ("no Help topic") and Word may refuse PasteAndFormat: Word is shown all the
// same, and the paste is made through Paste.
TEST(ComWordModel, ARefusedShowMeAndPasteAndFormatLoseNothing)
{
    ModelJob job;
    job.word.refused = {"ShowMe", "PasteAndFormat"};
    job.application.DocumentsOpen("/d/план.doc", OpenForm::FifteenArguments);
    job.application.SetVisible(true);
    EXPECT_NO_THROW(job.application.ShowMe());
    job.application.Selection().PasteAndFormat(fill::wdPasteDefault);
    EXPECT_EQ(job.word.documents[0].text, "[pasted]");
    EXPECT_TRUE(job.word.visible);
}

} // namespace
