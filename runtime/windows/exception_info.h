#pragma once
// The EXCEPINFO an automation server fills on DISP_E_EXCEPTION, its strings freed when it goes.
#include <windows.h>
#include <oleauto.h>

#include <string>

namespace fill::windows {

class ExceptionInfo {
public:
    ExceptionInfo() = default;
    ExceptionInfo(const ExceptionInfo&) = delete;
    ExceptionInfo& operator=(const ExceptionInfo&) = delete;
    ~ExceptionInfo();

    EXCEPINFO* Receive() { return &info_; }
    // The server's description (filled in first when the server deferred it), else the text of
    // its error code; never fails.
    std::string Text();

private:
    EXCEPINFO info_{};
};

} // namespace fill::windows
