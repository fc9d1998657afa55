#pragma once
// The platform of the fuzzed recipe runs: every document opened is a copy the harness hands out
// (of a template held in memory), the one-millisecond sleep is skipped, and nothing is reported,
// so that a run spends its time on the fill.
#include "runtime/engine/engine_word.h"
#include "runtime/platform.h"

#include <engine/document.h>

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace fuzzing {

class MemoryPlatform : public fill::Platform {
public:
    // Documents are the ones source gives; the program's folder is program_folder.
    MemoryPlatform(std::filesystem::path program_folder, fill::DocumentSource source);

    fill::WordApplication& CreateWordApplication(fill::ConnectKind kind) override;
    void ProcessMessages() override {}
    // No Word to let settle: the fuzzer's runs do not wait.
    void SleepOneMillisecond() override {}
    std::filesystem::path ExecutableFolder() const override { return program_folder_; }
    // The fuzzer's output would drown in the reports.
    void ReportSwallowed(std::string_view, std::string_view) override {}

    // The document opened from file by any component, or nullptr when none was.
    engine::Document* FindDocument(const std::filesystem::path& file);

private:
    std::filesystem::path program_folder_;
    fill::DocumentSource source_;
    std::vector<std::unique_ptr<fill::EngineWordApplication>> applications_;
};

} // namespace fuzzing
