#pragma once
// What the program shell offers a fill job: Word automation components, the message pump,
// the sleep and the reports. Windows drives Word and a hidden form; Linux drives the engine.
#include "runtime/word_automation.h"

#include <filesystem>
#include <string_view>

namespace fill {

class Platform {
public:
    virtual ~Platform() = default;
    // A new, unconnected automation component of the given kind, owned by the platform.
    virtual WordApplication& CreateWordApplication(ConnectKind kind) = 0;
    // One pass over the program's pending messages; a no-op where there is no message queue.
    virtual void ProcessMessages() = 0;
    // Sleeps one millisecond.
    virtual void SleepOneMillisecond() = 0;
    // The folder of the running executable, with no trailing separator.
    virtual std::filesystem::path ExecutableFolder() const = 0;
    // An error that a guard swallowed: the job goes on. Windows stays silent; Linux says one line.
    virtual void ReportSwallowed(std::string_view program, std::string_view what) = 0;
};

} // namespace fill
