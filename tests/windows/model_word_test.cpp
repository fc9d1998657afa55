// The COM mapping through real IDispatch calls into the model of Word: Word's declarations at
// the Invoke level (documents given as VT_UNKNOWN), and the fill kept in its own document.
#include "runtime/com/com_word_application.h"
#include "runtime/windows/dispatch_object.h"
#include "windows/fake_word/model_dispatch.h"

#include <gtest/gtest.h>

namespace {

using namespace com_testing;
using fill::ConnectKind;
using fill::OpenForm;

struct DispatchedModel {
    DispatchedModel()
        : dispatch(new windows_testing::ModelDispatch(word.application, counters)),
          application(ConnectKind::RunningOrNew, [this](ConnectKind) {
              return fill::windows::DispatchObject::Wrap(fill::windows::DispatchPtr::Retain(dispatch), "Word.Application");
          })
    {
        application.Connect();
    }
    ~DispatchedModel() { dispatch->Release(); }
    ModelWord word;
    windows_testing::ModelDispatchCounters counters;
    windows_testing::ModelDispatch* dispatch;
    fill::com::ComWordApplication application;
};

TEST(ModelWordThroughDispatch, AFillThroughInvokeStaysInTheDocumentOpenGave)
{
    DispatchedModel model;
    model.word.bookmarks_of_opened = {"Участок"};
    model.application.DocumentsOpen("C:\\Межевание\\план.doc", OpenForm::FifteenArguments);
    model.word.steal_focus_after_calls = 0;
    model.application.ActiveDocument().BookmarkSelect("Участок");
    model.application.Selection().TypeText("ЗУ1");
    model.application.ActiveDocument().TableCellSelect(2, 1, 1);
    model.application.Selection().InsertSymbol(-4028, "Symbol", true);
    model.application.Selection().SetFontSubscript(1);
    EXPECT_EQ(model.application.ActiveDocument().TableRowsCount(2), 3);
    model.application.SetVisible(true);
    model.application.ShowMe();
    ASSERT_EQ(model.word.documents.size(), 2u);
    EXPECT_EQ(model.word.documents[0].text, "ЗУ1{-4028}[Subscript=1]");
    EXPECT_EQ(model.word.documents[1].text, "");
    EXPECT_TRUE(model.word.visible);
}

TEST(ModelWordThroughDispatch, EveryObjectIsReleasedWhenWordIsLetGo)
{
    DispatchedModel model;
    model.application.DocumentsOpen("C:\\план.doc", OpenForm::TwelveArguments);
    model.application.Selection().TypeText("x");
    EXPECT_GT(model.counters.live.load(), 1);
    model.application.Disconnect();
    EXPECT_EQ(model.counters.live.load(), 1) << "only the test's own Application is left";
}

TEST(ModelWordThroughDispatch, ACallRefusedAsBusyPastTheRetriesSaysWordDidNotAnswer)
{
    DispatchedModel model;
    model.application.DocumentsOpen("C:\\план.doc", OpenForm::TwelveArguments);
    model.counters.busy_calls = 1;
    try {
        model.application.Selection().TypeText("x");
        ADD_FAILURE() << "a busy Word's refusal passed";
    } catch (const fill::AutomationError& error) {
        EXPECT_NE(std::string(error.what()).find("Word did not answer"), std::string::npos) << error.what();
    }
}

} // namespace
