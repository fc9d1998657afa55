#include "runtime/windows/form_window.h"

#include "runtime/windows/exit_status.h"

#include "runtime/message_text.h"

#include <exception>
#include <system_error>
#include <utility>

namespace fill::windows {

namespace {

constexpr wchar_t kClassName[] = L"TForm1";
constexpr wchar_t kCaption[] = L"Form1";

[[noreturn]] void ThrowLastError(const char* what)
{
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

void RegisterFormClass(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kClassName;
    if (!RegisterClassExW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        ThrowLastError("RegisterClassExW");
}

} // namespace

FormWindow::FormWindow(TForm1& form, WindowsPlatform& platform, ErrorReport report)
    : form_(form), platform_(platform), report_(std::move(report)) {}

FormWindow::~FormWindow()
{
    if (window_) {
        // Detached first: a window destroyed with its holder asks for no termination.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void FormWindow::Create()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterFormClass(instance, &FormWindow::WindowProcedure);
    window_ = CreateWindowExW(0, kClassName, kCaption, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 320, 160,
                              nullptr, nullptr, instance, this);
    if (!window_)
        ThrowLastError("CreateWindowExW");
    CreateButton();

    if (RunJob([this] { form_.FormCreate(); })) {
        PostQuitMessage(last_status_);
    } else {
        ShowWindow(window_, SW_SHOWNORMAL);
        UpdateWindow(window_);
    }
}

void FormWindow::CreateButton()
{
    button_ = CreateWindowExW(0, L"BUTTON", L"Word1", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 12, 12, 75,
                              25, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kWord1Id)),
                              GetModuleHandleW(nullptr), nullptr);
    if (!button_)
        ThrowLastError("CreateWindowExW(BUTTON)");
    SendMessageW(button_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
}

bool FormWindow::RunJob(const std::function<void()>& job)
{
    running_ = true;
    bool escaped = true;
    std::string error;
    try {
        job();
        escaped = false;
    } catch (const std::exception& caught) {
        error = caught.what();
    } catch (...) {
        error = "unknown error";
    }
    running_ = false;
    last_status_ = RunStatus(form_, escaped);
    if (escaped) {
        try {
            // A NUL from the data would cut the box's text; a control character would garble it.
            report_(form_.recipe().program, EscapeControlCharacters(error));
        } catch (...) {
            // The report is the last word; nothing is left to tell.
        }
    }
    // A pump pass inside the job may have taken the termination request off the queue.
    if (const auto quit = platform_.TakeQuitRequest())
        PostQuitMessage(*quit);
    return !escaped;
}

int FormWindow::RunMessageLoop()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return last_status_;
}

LRESULT CALLBACK FormWindow::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wparam, lparam);
    // No exception may cross the system's call into us.
    try {
        return self->OnMessage(window, message, wparam, lparam);
    } catch (...) {
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

LRESULT FormWindow::OnMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wparam) == kWord1Id && HIWORD(wparam) == BN_CLICKED) {
            // A click while the job pumps messages waits for no second job.
            if (!running_)
                RunJob([this] { form_.Word1Click(&form_); });
            return 0;
        }
        break;
    case WM_DESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        window_ = nullptr;
        button_ = nullptr;
        PostQuitMessage(last_status_);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace fill::windows
