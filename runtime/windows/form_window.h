#pragma once
// Form1 as a Win32 window: class "TForm1", caption "Form1", one push button "Word1". Its
// creation runs the form's FormCreate (the fill job) and then asks the program to end, so the
// window is never shown in a normal run. An error that escapes the job is reported and the
// window shown instead: each click on Word1 runs the whole job again (Word1Click), and closing
// the window ends the program.
#include "runtime/fill_job.h"
#include "runtime/windows/error_report.h"
#include "runtime/windows/windows_platform.h"

#include <windows.h>

#include <functional>

namespace fill::windows {

class FormWindow {
public:
    FormWindow(TForm1& form, WindowsPlatform& platform, ErrorReport report);
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;
    ~FormWindow();

    // Creates the hidden window and its button, then runs FormCreate: a complete job posts the
    // termination request (WM_QUIT); an escaped one is reported and the window shown. Throws
    // std::system_error when the window cannot be created.
    void Create();
    // Dispatches messages until the termination request; gives the exit status of the last
    // run of the job. Never throws.
    int RunMessageLoop();

    HWND Handle() const { return window_; }
    HWND Word1Button() const { return button_; }
    int LastStatus() const { return last_status_; }

    static constexpr int kWord1Id = 1;

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT OnMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void CreateButton();
    // Runs one job (FormCreate or Word1Click), reporting an escaped error; gives whether it completed.
    bool RunJob(const std::function<void()>& job);

    TForm1& form_;
    WindowsPlatform& platform_;
    ErrorReport report_;
    HWND window_ = nullptr;
    HWND button_ = nullptr;
    bool running_ = false;
    int last_status_ = 0;
};

} // namespace fill::windows
