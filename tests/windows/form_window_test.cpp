// The program shell: Form1's window, its job run at creation, the error report and reruns,
// driven with an in-process fake Word.
#include "fake_dispatch.h"
#include "runtime/fill_job.h"
#include "runtime/windows/dispatch_object.h"
#include "runtime/windows/form_window.h"
#include "runtime/windows/windows_platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace windows_testing;
namespace fs = std::filesystem;
using fill::windows::FormWindow;

// A Word that accepts every call: each object it hands out is itself, and no document is open
// before the program opens one.
struct AcceptingWord : FakeDispatch {
    // The answers capture a reference to this very object, so it must stay where it was built.
    // Members with no answer still succeed, with the result left untouched.
    AcceptingWord()
    {
        for (const wchar_t* member : {L"Documents", L"Open", L"ActiveWindow", L"Selection"})
            answers[member] = GivesObject(*this);
        answers[L"Count"] = GivesInt(0);
    }
    // The texts typed, in order.
    std::vector<std::wstring> Typed() const
    {
        // Each text keeps the "s:" prefix the fake puts before a string argument, so expected
        // values need it too.
        std::vector<std::wstring> typed;
        for (const auto& invocation : invocations)
            if (invocation.name == L"TypeText")
                typed.push_back(invocation.args.at(0));
        return typed;
    }
};

// A folder with a Cyrillic name under the temporary folder, removed afterwards.
struct CyrillicFolder {
    // The process id keeps parallel test processes apart, and the counter separates folders within
    // one process: the first folder of process 1234 is "Участок №1234-1".
    CyrillicFolder()
    {
        path = fs::temp_directory_path() / (L"Участок №" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                            std::to_wstring(++count));
        fs::create_directories(path);
    }
    ~CyrillicFolder()
    {
        // With an error code, remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    void Write(const fs::path& file, const std::string& bytes) const
    {
        // The wide open takes the Cyrillic path as it is, and binary mode writes "\n" as one byte.
        // A failed assertion leaves only this function, not the calling test.
        FILE* stream = _wfopen(file.c_str(), L"wb");
        ASSERT_NE(stream, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), stream);
        std::fclose(stream);
    }
    fs::path path;
    static inline int count = 0;
};

std::string Utf8(const fs::path& path)
{
    // The element type of u8string depends on the language standard (char or char8_t), so the
    // bytes are copied over one by one.
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

// One call of the report callback that Start gives the window.
struct Report {
    std::string title;
    std::string text;
};

// One program run: the form, its window and the platform over the accepting Word.
class FormWindowTest : public ::testing::Test {
protected:
    // The recipe types the one value read from the data file, then runs the test's hook if there
    // is one. `runs` goes up first, so a run that fails later is counted too.
    FormWindowTest()
    {
        recipe.program = "fill-test";
        recipe.run = [this](fill::FillJob& job) {
            ++runs;
            job.Selection().TypeText(job.Data().ReadValue());
            if (during_job)
                during_job(job);
        };
    }

    ~FormWindowTest() override
    {
        // The window was built on the form and the platform, and the form on the platform, so they
        // go in that order. All must be gone before the references are counted; the one left is
        // the count FakeDispatch starts with.
        window.reset();
        form.reset();
        platform.reset();
        EXPECT_EQ(word.References(), 1u) << "the program keeps no reference to Word once it ends";
    }

    // Builds the whole program anew over the data file. Create runs the job before it returns, so
    // `during_job` and the word's answers must be set beforehand, and reports can be checked
    // straight after.
    void Start(const fs::path& data_file, fill::com::WordConnector connector = {})
    {
        // The default connector gives the same fake for every kind of connection.
        if (!connector)
            connector = [this](fill::ConnectKind) {
                return fill::windows::DispatchObject::Wrap(fill::windows::DispatchPtr::Retain(&word), "Word.Application");
            };
        // The old window and form refer to the old platform, which the assignment below destroys,
        // so they must go first.
        window.reset();
        form.reset();
        platform = std::make_unique<fill::windows::WindowsPlatform>(connector);
        form = std::make_unique<fill::TForm1>(*platform, recipe, std::vector<std::string>{"fill-test", Utf8(data_file)});
        window = std::make_unique<FormWindow>(*form, *platform, [this](std::string_view title, std::string_view text) {
            reports.push_back({std::string(title), std::string(text)});
        });
        window->Create();
    }

    // The click is posted, not sent, so it is handled only once the message loop runs. As with a
    // real button, the message carries the control's id, the notification and the button's handle.
    void Click() const
    {
        PostMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(FormWindow::kWord1Id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(window->Word1Button()));
    }

    static std::wstring WindowText(HWND window)
    {
        // The zeroed buffer gives an empty string if the call fails; a title longer than 63
        // characters is cut.
        wchar_t text[64] = {};
        GetWindowTextW(window, text, 64);
        return text;
    }

    // Declared first and so destroyed last: everything below may still refer to it.
    AcceptingWord word;
    CyrillicFolder folder;
    fill::Recipe recipe;
    int runs = 0;
    std::function<void(fill::FillJob&)> during_job;
    std::vector<Report> reports;
    std::unique_ptr<fill::windows::WindowsPlatform> platform;
    std::unique_ptr<fill::TForm1> form;
    std::unique_ptr<FormWindow> window;
};

TEST_F(FormWindowTest, ANormalRunFillsFromAWidePathNeverShowsTheFormAndEnds)
{
    folder.Write(folder.path / L"план.txt", "Кадастровый номер\n");
    Start(folder.path / L"план.txt");

    wchar_t class_name[32] = {};
    GetClassNameW(window->Handle(), class_name, 32);
    EXPECT_EQ(std::wstring(class_name), L"TForm1");
    EXPECT_EQ(WindowText(window->Handle()), L"Form1");
    EXPECT_EQ(WindowText(window->Word1Button()), L"Word1");
    EXPECT_EQ(GetParent(window->Word1Button()), window->Handle());
    EXPECT_FALSE(IsWindowVisible(window->Handle()));

    // Nobody posts a close here: the loop must end by itself after a run that succeeds.
    EXPECT_EQ(window->RunMessageLoop(), 0);
    EXPECT_EQ(word.Typed(), std::vector<std::wstring>{L"s:Кадастровый номер"});
    EXPECT_EQ(form->TargetPath(), folder.path / L"план.doc");
    EXPECT_TRUE(reports.empty());
}

TEST_F(FormWindowTest, SwallowedAndOpeningFailuresAreSilentAndEndTheProgram)
{
    struct Case {
        const char* what;
        bool fail_open;
        bool swallow;
        int status;
    };
    // Both cases end without a report and differ only in the exit status: 1 when the job's own
    // error was swallowed, 2 when Open returned E_FAIL.
    for (const Case c : {Case{"a guard swallowed an error", false, true, 1},
                         Case{"the document could not be opened", true, false, 2}}) {
        SCOPED_TRACE(c.what);
        folder.Write(folder.path / L"d.txt", "x\n");
        word.answers.erase(L"Open");
        if (c.fail_open)
            word.answers[L"Open"] = [](VARIANT*, EXCEPINFO*, UINT*) { return E_FAIL; };
        else
            word.answers[L"Open"] = GivesObject(word);
        during_job = [c](fill::FillJob&) {
            // A FillError thrown from the recipe stays silent, unlike the std::runtime_error in
            // the control character test, which is reported.
            if (c.swallow)
                throw fill::FillError("no such table");
        };
        Start(folder.path / L"d.txt");
        EXPECT_FALSE(IsWindowVisible(window->Handle()));
        EXPECT_EQ(window->RunMessageLoop(), c.status);
        EXPECT_TRUE(reports.empty());
        window.reset();
    }
}

TEST_F(FormWindowTest, AnEscapedErrorIsReportedAndEachClickRerunsTheJob)
{
    struct Case {
        const char* what;
        bool data_there_for_the_rerun;
        int status;
        std::size_t reports;
    };
    // The loop returns the status of the last run: with the data written the rerun gives 0 and the
    // first report stays the only one; without it the rerun gives 2 and adds a second report.
    for (const Case c : {Case{"the rerun completes", true, 0, 1}, Case{"the rerun fails again", false, 2, 2}}) {
        SCOPED_TRACE(c.what);
        reports.clear();
        const fs::path data = folder.path / L"данные.txt";
        // The first case leaves the file behind, and the second needs it missing again. Removing a
        // file that isn't there is no error.
        fs::remove(data);
        Start(data);
        // An assertion that stops the test, since the next lines index the first report.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].title, "fill-test");
        EXPECT_NE(reports[0].text.find("cannot open data file"), std::string::npos) << reports[0].text;
        EXPECT_NE(reports[0].text.find(Utf8(data)), std::string::npos) << reports[0].text;
        EXPECT_TRUE(IsWindowVisible(window->Handle()));
        EXPECT_EQ(window->LastStatus(), 2);

        if (c.data_there_for_the_rerun)
            folder.Write(data, "повтор\n");
        // Posted messages come out in the order they went in, so the rerun takes place before the
        // close.
        Click();
        PostMessageW(window->Handle(), WM_CLOSE, 0, 0);
        EXPECT_EQ(window->RunMessageLoop(), c.status);
        EXPECT_EQ(reports.size(), c.reports);
        EXPECT_EQ(window->Handle(), nullptr) << "closing the window ends the program";
        window.reset();
    }
}

// The box shows one readable line: control characters in a message are written out, as on
// Linux's standard error.
TEST_F(FormWindowTest, AnEscapedErrorShowsControlCharactersWrittenOut)
{
    folder.Write(folder.path / L"d.txt", "x\n");
    // The escaped quote also ends the hex escape, which would otherwise take in any hex digits
    // after it.
    during_job = [](fill::FillJob&) { throw std::runtime_error("value \"a\tb\x01\" rejected\r\nnext"); };
    Start(folder.path / L"d.txt");
    ASSERT_EQ(reports.size(), 1u);
    // The tab becomes \t, the byte 1 becomes \x01 and the line break \r\n, while the quotes stay
    // as they are.
    EXPECT_EQ(reports[0].text, "value \"a\\tb\\x01\" rejected\\r\\nnext");
    PostMessageW(window->Handle(), WM_CLOSE, 0, 0);
    window->RunMessageLoop();
}

TEST_F(FormWindowTest, AClickWhileTheJobPumpsMessagesStartsNoSecondJob)
{
    folder.Write(folder.path / L"d.txt", "x\n");
    during_job = [this](fill::FillJob& job) {
        // The job runs while Start is still inside Create, so the form is looked up by its class
        // and title.
        const HWND form_window = FindWindowW(L"TForm1", L"Form1");
        PostMessageW(form_window, WM_COMMAND, MAKEWPARAM(FormWindow::kWord1Id, BN_CLICKED), 0);
        // Pumping delivers the click while the first job is still on the stack. If it started a
        // second job, this hook would run again inside the first.
        job.Pump();
    };
    Start(folder.path / L"d.txt");
    EXPECT_EQ(window->RunMessageLoop(), 0);
    // Checked after the loop has ended, so it also shows that the click was not kept back for a
    // later run.
    EXPECT_EQ(runs, 1);
}

} // namespace
