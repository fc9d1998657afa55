#pragma once
// The platform on Linux: the embedded engine in place of Word, no message queue, reports on
// standard error, and the filled document written beside the target.
#include "runtime/engine_word.h"
#include "runtime/platform.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace fill {

class LinuxPlatform : public Platform {
public:
    WordApplication& CreateWordApplication(ConnectKind kind) override;
    void ProcessMessages() override {}
    void SleepOneMillisecond() override;
    std::filesystem::path ExecutableFolder() const override;
    void ReportSwallowed(std::string_view program, std::string_view what) override;

    // Writes the document opened from target as its filled copy and returns the copy's path;
    // throws FillError when it was never opened or cannot be written.
    std::filesystem::path WriteFilledCopy(const std::filesystem::path& target);

private:
    std::vector<std::unique_ptr<EngineWordApplication>> applications_;
};

// Where the filled copy of a target goes: "<target less .doc>.filled.docx".
std::filesystem::path FilledCopyPath(const std::filesystem::path& target);

} // namespace fill
