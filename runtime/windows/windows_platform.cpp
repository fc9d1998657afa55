#include "runtime/windows/windows_platform.h"

#include "runtime/platform_io.h"
#include "runtime/windows/wide_text.h"

#include <windows.h>

#include <utility>

namespace fill::windows {

WindowsPlatform::WindowsPlatform(com::WordConnector connector) : connector_(std::move(connector)) {}

WordApplication& WindowsPlatform::CreateWordApplication(ConnectKind kind)
{
    applications_.push_back(std::make_unique<com::ComWordApplication>(kind, connector_));
    return *applications_.back();
}

void WindowsPlatform::ProcessMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit_request_ = static_cast<int>(message.wParam);
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void WindowsPlatform::SleepOneMillisecond() { Sleep(1); }

std::filesystem::path WindowsPlatform::ExecutableFolder() const { return fill::ExecutableFolder(); }

void WindowsPlatform::ReportSwallowed(std::string_view program, std::string_view what)
{
    OutputDebugStringW(Utf8ToWide(std::string(program) + ": " + std::string(what) + "\n").c_str());
}

std::optional<int> WindowsPlatform::TakeQuitRequest() { return std::exchange(quit_request_, std::nullopt); }

} // namespace fill::windows
