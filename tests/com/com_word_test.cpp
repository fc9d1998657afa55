/*
 * Checks ComWordApplication against a fake Word that writes every late-bound call down as a line
 * of text. A connector lambda hands the fake's application object to the component under test; the
 * test then drives the component and compares word.calls with the expected lines, in order. A test
 * steers the fake by member name: an entry in failing makes that member refuse, and an entry in
 * results sets what it answers. LiveIntermediates shows which references survive a call, so a
 * leaked object fails a test just as a wrong call does. Connect must come before any opening, and
 * an opening before anything that needs a document or selection.
 */
#include "com/recording_word.h"
#include "runtime/com/com_word_application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace com_testing;
using fill::AutomationError;
using fill::ConnectKind;
using fill::OpenForm;
using fill::WdCollapse;
using fill::WdExtend;
using fill::WdUnit;
using fill::com::ComWordApplication;

// The document Open gave and its window's selection, which the mapping keeps.
constexpr int kKept = 2;

// A mapping connected to the recording Word with a document open; the connect and open are not
// part of the recording.
class ComWordTest : public ::testing::Test {
protected:
    ComWordTest()
    {
        word_application.Connect();
        // This opening also uses up the component's one look at the typing option, so later
        // openings in fixture tests are expected without those lines (Opening with first left
        // false).
        word_application.DocumentsOpen("/d/план.doc", OpenForm::TwelveArguments);
        word.calls.clear();
    }

    // Declared before the component so that it is destroyed after it: the component may still call
    // Word and drop references while it goes away.
    RecordingWord word;
    ComWordApplication word_application{ConnectKind::RunningOrNew, [this](ConnectKind) { return word.application; }};
};

// ", -" once per omitted argument.
std::string OmittedArguments(int count)
{
    std::string text;
    // Documents.Open is expected with four arguments written out, so a count of 8 makes the
    // twelve-argument form and 11 makes the fifteen-argument form. A count of zero gives an empty
    // text.
    for (int i = 0; i < count; ++i)
        text += ", -";
    return text;
}

// Looking for the document among those open (none), before opening it.
const Lines kLookingUp{"get Application.Documents", "get Application.Documents.Count"};

// What opening a document records around the Open call itself: the open documents looked at,
// alerts and macros off while it runs, and put back as they were; the document's selection
// taken; then, at a component's first open, the typing option looked at.
Lines Opening(const std::string& open, bool first = false)
{
    Lines calls = kLookingUp;
    // Order matters here: alerts go off before macros and come back after them, and both are back
    // before the window is asked for. With the two lookups in front this makes 11 lines, of which
    // the last two need an opened document.
    calls.insert(calls.end(), {"get Application.DisplayAlerts", "put Application.DisplayAlerts = 0",
                               "get Application.AutomationSecurity", "put Application.AutomationSecurity = 3", open,
                               "put Application.AutomationSecurity = 1", "put Application.DisplayAlerts = -1",
                               "get Document.ActiveWindow", "get Document.ActiveWindow.Selection"});
    // Only the look is expected, because an option that is already on needs no put. The case where
    // it reads false has its own test below.
    if (first)
        calls.insert(calls.end(), {"get Application.Options", "get Application.Options.ReplaceSelection"});
    return calls;
}

// One row of the call table: a label for failure messages, the action on the component, and the
// exact lines it must leave in the recording.
struct CallCase {
    const char* call;
    std::function<void(ComWordApplication&)> make;
    Lines expected;
};

// In the recorded lines "-" stands for an omitted argument, and "call|get" marks a call made as
// method and property get at once, which the Item steps use. Enumerators appear as their numbers:
// moving down by WdUnit::Line, once, extending, is MoveDown(5, 1, 1). Rows share one component, so
// they run against whatever the rows before them left open. The table calls Opening while it is
// being initialised, so kLookingUp has to stay defined above it.
const CallCase kCallCases[] = {
    {"Documents.Open, twelve arguments",
     [](ComWordApplication& w) { w.DocumentsOpen("/d/план.doc", OpenForm::TwelveArguments); },
     Opening("call Application.Documents.Open(\"/d/план.doc\", false, -, false" + OmittedArguments(8) + ")")},
    {"Documents.Open, fifteen arguments",
     [](ComWordApplication& w) { w.DocumentsOpen("/d/план.doc", OpenForm::FifteenArguments); },
     Opening("call Application.Documents.Open(\"/d/план.doc\", false, -, false" + OmittedArguments(11) + ")")},
    {"Visible", [](ComWordApplication& w) { w.SetVisible(true); }, {"put Application.Visible = true"}},
    {"ShowMe", [](ComWordApplication& w) { w.ShowMe(); }, {"call Application.ShowMe()"}},
    {"Activate", [](ComWordApplication& w) { w.Activate(); }, {"call Application.Activate()"}},
    {"ActiveDocument.Select", [](ComWordApplication& w) { w.ActiveDocument().Select(); },
     {"call " + kAD + ".Select()"}},
    {"Bookmarks.Item.Range.InsertAfter",
     [](ComWordApplication& w) { w.ActiveDocument().BookmarkRangeInsertAfter("Участок", "ЗУ1"); },
     {"get " + kAD + ".Bookmarks", "call|get " + kAD + ".Bookmarks.Item(\"Участок\")",
      "get " + kAD + ".Bookmarks.Item(\"Участок\").Range",
      "call " + kAD + ".Bookmarks.Item(\"Участок\").Range.InsertAfter(\"ЗУ1\")"}},
    {"Bookmarks.Item.Select", [](ComWordApplication& w) { w.ActiveDocument().BookmarkSelect("b1"); },
     {"get " + kAD + ".Bookmarks", "call|get " + kAD + ".Bookmarks.Item(\"b1\")",
      "call " + kAD + ".Bookmarks.Item(\"b1\").Select()"}},
    {"Tables.Item.Select", [](ComWordApplication& w) { w.ActiveDocument().TableSelect(3); },
     {"get " + kAD + ".Tables", "call|get " + kAD + ".Tables.Item(3)", "call " + kAD + ".Tables.Item(3).Select()"}},
    {"Tables.Item.Cell.Select", [](ComWordApplication& w) { w.ActiveDocument().TableCellSelect(2, 5, 4); },
     {"get " + kAD + ".Tables", "call|get " + kAD + ".Tables.Item(2)",
      "call " + kAD + ".Tables.Item(2).Cell(5, 4)", "call " + kAD + ".Tables.Item(2).Cell(5, 4).Select()"}},
    {"TypeText", [](ComWordApplication& w) { w.Selection().TypeText("Площадь, кв.м"); },
     {"call " + kSel + ".TypeText(\"Площадь, кв.м\")"}},
    {"TypeParagraph", [](ComWordApplication& w) { w.Selection().TypeParagraph(); },
     {"call " + kSel + ".TypeParagraph()"}},
    {"InsertRowsBelow", [](ComWordApplication& w) { w.Selection().InsertRowsBelow(1); },
     {"call " + kSel + ".InsertRowsBelow(1)"}},
    {"InsertRows", [](ComWordApplication& w) { w.Selection().InsertRows(2); },
     {"call " + kSel + ".InsertRows(2)"}},
    {"SelectRow", [](ComWordApplication& w) { w.Selection().SelectRow(); }, {"call " + kSel + ".SelectRow()"}},
    {"MoveDown extending", [](ComWordApplication& w) { w.Selection().MoveDown(WdUnit::Line, 1, WdExtend::Extend); },
     {"call " + kSel + ".MoveDown(5, 1, 1)"}},
    {"MoveUp", [](ComWordApplication& w) { w.Selection().MoveUp(WdUnit::Paragraph, 2, WdExtend::Omitted); },
     {"call " + kSel + ".MoveUp(4, 2, -)"}},
    {"MoveRight", [](ComWordApplication& w) { w.Selection().MoveRight(WdUnit::Character, 3, WdExtend::Omitted); },
     {"call " + kSel + ".MoveRight(1, 3, -)"}},
    {"MoveEnd", [](ComWordApplication& w) { w.Selection().MoveEnd(WdUnit::Character, -1); },
     {"call " + kSel + ".MoveEnd(1, -1)"}},
    {"EndKey", [](ComWordApplication& w) { w.Selection().EndKey(WdUnit::Story); },
     {"call " + kSel + ".EndKey(6, -)"}},
    {"Collapse", [](ComWordApplication& w) { w.Selection().Collapse(WdCollapse::Start); },
     {"call " + kSel + ".Collapse(1)"}},
    {"Delete", [](ComWordApplication& w) { w.Selection().Delete(WdUnit::Character, 2); },
     {"call " + kSel + ".Delete(1, 2)"}},
    {"Copy", [](ComWordApplication& w) { w.Selection().Copy(); }, {"call " + kSel + ".Copy()"}},
    {"Paste", [](ComWordApplication& w) { w.Selection().Paste(); }, {"call " + kSel + ".Paste()"}},
    {"PasteAndFormat", [](ComWordApplication& w) { w.Selection().PasteAndFormat(fill::wdPasteDefault); },
     {"call " + kSel + ".PasteAndFormat(0)"}},
    {"WholeStory", [](ComWordApplication& w) { w.Selection().WholeStory(); },
     {"call " + kSel + ".WholeStory()"}},
    {"Font.Subscript", [](ComWordApplication& w) { w.Selection().SetFontSubscript(1); },
     {"get " + kSel + ".Font", "put " + kSel + ".Font.Subscript = 1"}},
    {"Font.Superscript", [](ComWordApplication& w) { w.Selection().SetFontSuperscript(0); },
     {"get " + kSel + ".Font", "put " + kSel + ".Font.Superscript = 0"}},
    {"InsertSymbol", [](ComWordApplication& w) { w.Selection().InsertSymbol(-4028, "Symbol", true); },
     {"call " + kSel + ".InsertSymbol(-4028, \"Symbol\", true, -)"}},
};

TEST_F(ComWordTest, EachCallMakesItsLateBoundSequenceAndReleasesEveryIntermediate)
{
    for (const auto& c : kCallCases) {
        // Without this a row would also see the lines of the rows before it.
        word.calls.clear();
        c.make(word_application);
        EXPECT_EQ(word.calls, c.expected) << c.call;
        // Only the document and its selection may remain. The InsertAfter row, for example, passes
        // through Bookmarks, the item and its Range, and all three must be gone again. The two
        // opening rows must also drop the earlier document and selection, or the count would grow
        // to 4.
        EXPECT_EQ(word.LiveIntermediates(), kKept) << c.call;
    }
}

TEST_F(ComWordTest, BookmarksExistsAsksWordAndGivesItsAnswer)
{
    // Both answers are tried, so a method that ignored Word and returned a constant would fail one
    // of the passes.
    for (bool exists : {true, false}) {
        word.calls.clear();
        word.results["Exists"] = exists;
        EXPECT_EQ(word_application.ActiveDocument().BookmarksExists("Номер"), exists);
        // The bookmark is asked about by name on the collection itself; no Item step may appear,
        // since fetching an absent bookmark would fail instead of answering false.
        EXPECT_EQ(word.calls, (Lines{"get " + kAD + ".Bookmarks",
                                     "call " + kAD + ".Bookmarks.Exists(\"Номер\")"}));
        EXPECT_EQ(word.LiveIntermediates(), kKept);
    }
}

TEST_F(ComWordTest, TableRowsCountReadsRowsCount)
{
    // Two different counts show that the number comes from Word's answer and not from the table's
    // index, which is 2 in both passes.
    for (std::int32_t rows : {1, 42}) {
        word.calls.clear();
        word.results["Count"] = rows;
        EXPECT_EQ(word_application.ActiveDocument().TableRowsCount(2), rows);
        EXPECT_EQ(word.calls, (Lines{"get " + kAD + ".Tables", "call|get " + kAD + ".Tables.Item(2)",
                                     "get " + kAD + ".Tables.Item(2).Rows", "get " + kAD + ".Tables.Item(2).Rows.Count"}));
    }
}

// One way for a call to go wrong. Either the member named in failing refuses, or it succeeds with
// a result of a type the component can't use.
struct FailureCase {
    const char* failing;  // the member the fake refuses, or whose result is set below
    std::function<void(ComWordApplication&)> make;
    std::string call;     // what the error names
    std::string reason;   // what it says after the call's name
    // A separate flag is needed because an empty Value is itself one of the wrong results tried,
    // so result alone can't tell the two kinds of case apart.
    bool wrong_result = false;
    Value result = {};
};

TEST_F(ComWordTest, AFailureInsideAChainNamesTheCallAndLeavesNothingReferenced)
{
    // The error names the whole chain even when an early link fails: a refused Cell is still
    // reported as Tables.Item(2).Cell(3, 4).Select, and the reason then names the link. Results
    // are not converted: the integer 1 is no boolean for Exists, and the text "7" is no integer
    // for Count.
    const FailureCase cases[] = {
        {"Cell", [](ComWordApplication& w) { w.ActiveDocument().TableCellSelect(2, 3, 4); },
         "Tables.Item(2).Cell(3, 4).Select", "Cell: refused by the fake"},
        {"Range", [](ComWordApplication& w) { w.ActiveDocument().BookmarkRangeInsertAfter("b", "t"); },
         "Bookmarks.Item(\"b\").Range.InsertAfter", "Range: refused by the fake"},
        {"Font", [](ComWordApplication& w) { w.Selection().SetFontSuperscript(0); }, "Selection.Font.Superscript",
         "Font: refused by the fake"},
        {"MoveDown", [](ComWordApplication& w) { w.Selection().MoveDown(WdUnit::Line, 1, WdExtend::Extend); },
         "Selection.MoveDown(5, 1, 1)", "MoveDown: refused by the fake"},
        {"Subscript", [](ComWordApplication& w) { w.Selection().SetFontSubscript(1); }, "Selection.Font.Subscript",
         "Subscript: refused by the fake"},
        {"Visible", [](ComWordApplication& w) { w.SetVisible(true); }, "Application.Visible",
         "Visible: refused by the fake"},
        {"Item", [](ComWordApplication& w) { w.ActiveDocument().TableSelect(9); }, "Tables.Item(9).Select",
         "Item: gave no object", true, Value{}},
        {"Exists", [](ComWordApplication& w) { w.ActiveDocument().BookmarksExists("b"); }, "Bookmarks.Exists(\"b\")",
         "Exists: gave no boolean", true, std::int32_t{1}},
        {"Count", [](ComWordApplication& w) { w.ActiveDocument().TableRowsCount(1); }, "Tables.Item(1).Rows.Count",
         "Count: gave no integer", true, std::string("7")},
        // Last: a failed open leaves no document to go on with.
        {"Open", [](ComWordApplication& w) { w.DocumentsOpen("/d/plan.doc", OpenForm::TwelveArguments); },
         "Documents.Open(\"/d/plan.doc\")", "Open: refused by the fake"},
    };
    for (const auto& c : cases) {
        word.failing.clear();
        // Takes the default answers from a fresh fake, so a wrong result set for one row does not
        // reach the next. The text left for Count would otherwise still be there when the Open row
        // counts the open documents.
        word.results = RecordingWord().results;
        if (c.wrong_result)
            word.results[c.failing] = c.result;
        else
            word.failing.insert(c.failing);
        try {
            c.make(word_application);
            // Reached only if the call returned normally; without it a row that raises no error
            // would pass unnoticed.
            ADD_FAILURE() << c.call << " did not fail";
        } catch (const AutomationError& error) {
            EXPECT_EQ(error.Call(), c.call);
            // The message is the call, a colon and the reason, as in "Tables.Item(9).Select: Item:
            // gave no object".
            EXPECT_EQ(std::string(error.what()), c.call + ": " + c.reason);
        }
        // A failure inside a chain keeps the open document and selection, so 2 remain. A failed
        // opening gives up the earlier pair as well, so 0 remain.
        EXPECT_EQ(word.LiveIntermediates(), std::string(c.failing) == "Open" ? 0 : kKept) << c.call;
    }
}

TEST(ComWordOpening, AnOpenThatGivesNoDocumentOrWindowFailsAndKeepsNothing)
{
    // The opening can break at three successive points: no document, a document without a window,
    // and a window without a selection. What was obtained before the break must be released too.
    for (const char* failing : {"Open", "ActiveWindow", "Selection"}) {
        RecordingWord word;
        // Here Open succeeds but returns an empty value, whereas the other two members refuse the
        // call outright.
        if (std::string(failing) == "Open")
            word.results["Open"] = Value{};
        else
            word.failing.insert(failing);
        ComWordApplication application(ConnectKind::RunningOrNew, [&](ConnectKind) { return word.application; });
        application.Connect();
        EXPECT_THROW(application.DocumentsOpen("/d/x.doc", OpenForm::TwelveArguments), AutomationError) << failing;
        EXPECT_EQ(word.LiveIntermediates(), 0) << failing;
        // Although still connected, the component must not act on a document whose opening was
        // only half done.
        EXPECT_THROW(application.ActiveDocument().Select(), AutomationError) << failing;
    }
}

// No prompt of Open may wait in a Word not yet shown: the settings come back also when Open
// fails, a Word without AutomationSecurity (Word 2000) opens all the same, and the second Word
// opens its document (the lot template) read-only.
TEST_F(ComWordTest, OpeningSilencesWordAndPutsItsSettingsBack)
{
    word.failing = {"Open"};
    EXPECT_THROW(word_application.DocumentsOpen("/d/x.doc", OpenForm::TwelveArguments), AutomationError);
    Lines failed = Opening("call Application.Documents.Open(\"/d/x.doc\", false, -, false" + OmittedArguments(8) + ")");
    // Drops the window and selection lines, which a failed Open never gets to. The two puts that
    // restore macros and alerts stay, so 9 of the 11 lines remain.
    failed.resize(failed.size() - 2);
    EXPECT_EQ(word.calls, failed);

    word.calls.clear();
    // Replaces the earlier set, so Open works again. The refused get is still recorded, but
    // neither put of AutomationSecurity may follow, as there is no known value to restore; alerts
    // are handled as usual.
    word.failing = {"AutomationSecurity"};
    word_application.DocumentsOpen("/d/x.doc", OpenForm::TwelveArguments);
    EXPECT_EQ(word.calls, Joined({kLookingUp,
                                  {"get Application.DisplayAlerts", "put Application.DisplayAlerts = 0",
                                   "get Application.AutomationSecurity",
                                   "call Application.Documents.Open(\"/d/x.doc\", false, -, false" + OmittedArguments(8) + ")",
                                   "put Application.DisplayAlerts = -1", "get Document.ActiveWindow",
                                   "get Document.ActiveWindow.Selection"}}));

    // A component made with NewInstance passes true as the third argument of Open, where
    // RunningOrNew omits it. Nothing is cleared before the comparison because connecting records
    // nothing, and this is the component's first opening, so the option lines are expected.
    RecordingWord second;
    ComWordApplication second_word(ConnectKind::NewInstance, [&](ConnectKind) { return second.application; });
    second_word.Connect();
    second_word.DocumentsOpen("/bin/КПТ.doc", OpenForm::TwelveArguments);
    EXPECT_EQ(second.calls, Opening("call Application.Documents.Open(\"/bin/КПТ.doc\", false, true, false" + OmittedArguments(8) + ")", true));
    // Two references for each component, 4 in all: the failed opening at the start of the test
    // must have left none behind.
    EXPECT_EQ(word.LiveIntermediates() + second.LiveIntermediates(), 2 * kKept);
}

// With the user's Options.ReplaceSelection off, typing would go before the selection: it is on
// for the run and off again when the component lets Word go, and the option is looked at once.
TEST(ComWordOptions, ReplaceSelectionIsOnForTheRunAndPutBackAfter)
{
    RecordingWord word;
    word.results["ReplaceSelection"] = false;
    {
        // The inner scope destroys the component while the fake is still alive, so what it does on
        // letting go can be read from word.calls afterwards.
        ComWordApplication application(ConnectKind::RunningOrNew, [&](ConnectKind) { return word.application; });
        application.Connect();
        application.DocumentsOpen("/d/x.doc", OpenForm::TwelveArguments);
        application.DocumentsOpen("/d/y.doc", OpenForm::TwelveArguments);
        const auto put = [&](const char* value) {
            return std::count(word.calls.begin(), word.calls.end(), std::string("put Application.Options.ReplaceSelection = ") + value);
        };
        // Two documents were opened but the option was switched on once, and the next check shows
        // it was not switched back between them.
        EXPECT_EQ(put("true"), 1);
        EXPECT_EQ(put("false"), 0);
        // Leaves only what the component's destruction records.
        word.calls.clear();
    }
    // Options is fetched again for the put, since the component does not hold on to that object
    // between calls.
    EXPECT_EQ(word.calls, (Lines{"get Application.Options", "put Application.Options.ReplaceSelection = false"}));
    EXPECT_EQ(word.LiveIntermediates(), 0);
}

// Calls Word's reference marks deprecated or not supported: ShowMe's failure passes, and a
// PasteAndFormat that Word refuses pastes through Paste.
TEST_F(ComWordTest, ARefusedShowMePassesAndARefusedPasteAndFormatPastes)
{
    word.failing = {"ShowMe", "PasteAndFormat"};
    EXPECT_NO_THROW(word_application.ShowMe());
    EXPECT_NO_THROW(word_application.Selection().PasteAndFormat(fill::wdPasteDefault));
    // The refused PasteAndFormat is recorded first and the plain Paste after it, so the fallback
    // is used only once Word has refused.
    EXPECT_EQ(word.calls, (Lines{"call Application.ShowMe()", "call " + kSel + ".PasteAndFormat(0)",
                                 "call " + kSel + ".Paste()"}));
    EXPECT_EQ(word.LiveIntermediates(), kKept);
    // A paste Word refuses both ways still fails, named after the paste that was tried last.
    word.failing.insert("Paste");
    // Paste now joins the two members refused above, so the fallback has nothing left to try.
    try {
        word_application.Selection().PasteAndFormat(fill::wdPasteDefault);
        ADD_FAILURE() << "nothing pasted, and no error";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Call(), "Selection.Paste");
    }
}

TEST(ComWordConnection, ConnectAsksTheConnectorOnceWithTheComponentsKindAndDisconnectOnlyReleases)
{
    for (ConnectKind kind : {ConnectKind::RunningOrNew, ConnectKind::NewInstance}) {
        RecordingWord word;
        std::vector<ConnectKind> asked;
        ComWordApplication application(kind, [&](ConnectKind k) {
            asked.push_back(k);
            return word.application;
        });
        application.Connect();
        // A second Connect on a connected component must do nothing; asking the connector again
        // would show up as a second entry in asked.
        application.Connect();
        EXPECT_EQ(asked, std::vector<ConnectKind>{kind});
        // One reference is the fake's own and one the component's. After Disconnect only the
        // fake's is left.
        EXPECT_EQ(word.application.use_count(), 2);
        application.Disconnect();
        EXPECT_EQ(word.application.use_count(), 1);
        // No document was opened here, so there is no typing option to put back and the release
        // stays silent.
        EXPECT_TRUE(word.calls.empty()) << "Word is never told anything on connect or disconnect, above all no Quit";
        EXPECT_THROW(application.ActiveDocument(), AutomationError);
    }
}

TEST(ComWordConnection, CallsBeforeConnectingAndAFailedConnectThrowNamingTheCall)
{
    // This connector throws whenever it runs, so the declaration also relies on the constructor
    // not connecting by itself.
    ComWordApplication never(ConnectKind::RunningOrNew, [](ConnectKind) -> ObjectRef {
        throw AutomationError("Word.Application", "class not registered");
    });
    // ShowMe is in the list because it forgives a refusal by Word, yet must not forgive a missing
    // connection.
    const std::vector<std::function<void()>> unconnected = {
        [&] { never.ActiveDocument(); },
        [&] { never.Selection(); },
        [&] { never.ShowMe(); },
        [&] { never.DocumentsOpen("/d/x.doc", OpenForm::TwelveArguments); },
    };
    for (const auto& call : unconnected)
        EXPECT_THROW(call(), AutomationError);
    try {
        never.Connect();
        ADD_FAILURE() << "connected to nothing";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Call(), "Connect");
        // The connector's error is wrapped, not replaced: the outer call is Connect, and the inner
        // message, with its own call name, follows as the reason.
        EXPECT_EQ(std::string(error.what()), "Connect: Word.Application: class not registered");
    }
    // A connector that returns a null object without throwing counts as a failed connect as well.
    ComWordApplication empty(ConnectKind::NewInstance, [](ConnectKind) { return ObjectRef(); });
    EXPECT_THROW(empty.Connect(), AutomationError);
}

} // namespace
