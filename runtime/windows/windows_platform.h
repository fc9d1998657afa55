#pragma once
// The platform on Windows: Word through COM automation, the thread's message queue, silent
// reports of swallowed errors.
#include "runtime/com/com_word_application.h"
#include "runtime/platform.h"
#include "runtime/windows/word_connector.h"

#include <memory>
#include <optional>
#include <vector>

namespace fill::windows {

class WindowsPlatform : public Platform {
public:
    // The connector finds Word's Application; tests give one of their own.
    explicit WindowsPlatform(com::WordConnector connector = ConnectToWord);

    // A COM automation component over the connector; never fails (connecting is Connect's).
    WordApplication& CreateWordApplication(ConnectKind kind) override;
    // Dispatches every pending message. A WM_QUIT met here is kept (see TakeQuitRequest) and ends the pass.
    void ProcessMessages() override;
    // Sleep(1); never fails.
    void SleepOneMillisecond() override;
    // The executable's folder from GetModuleFileNameW; the current folder when that fails.
    std::filesystem::path ExecutableFolder() const override;
    // No window: only the debugger output hears of it.
    void ReportSwallowed(std::string_view program, std::string_view what) override;

    // The exit code of a WM_QUIT that a pump pass took from the queue, once; the caller posts it again.
    std::optional<int> TakeQuitRequest();

private:
    com::WordConnector connector_;
    std::vector<std::unique_ptr<com::ComWordApplication>> applications_;
    std::optional<int> quit_request_;
};

} // namespace fill::windows
