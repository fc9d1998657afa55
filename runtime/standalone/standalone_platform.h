#pragma once
// The platform without Word (on Linux, and on Windows where Word cannot be started): the
// embedded engine in its place (Word 97-2003 documents opened through LibreOffice's conversion),
// no message queue, reports as lines of text, and the filled document written to a file.
#include "runtime/engine/engine_word.h"
#include "runtime/office/office_converter.h"
#include "runtime/office/template_cache.h"
#include "runtime/platform.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

namespace fill {

class StandalonePlatform : public Platform {
public:
    // Converted templates are kept in cache_folder (none kept when it is empty); swallowed errors
    // are reported as lines on `reports`.
    explicit StandalonePlatform(std::filesystem::path cache_folder = TemplateCache::UserFolder(),
                                std::ostream& reports = std::cerr);

    WordApplication& CreateWordApplication(ConnectKind kind) override;
    void ProcessMessages() override {}
    void SleepOneMillisecond() override;
    std::filesystem::path ExecutableFolder() const override;
    void ReportSwallowed(std::string_view program, std::string_view what) override;

    // Writes the document opened from target to output; throws FillError when it was never
    // opened or cannot be written.
    void WriteFilledCopy(const std::filesystem::path& target, const std::filesystem::path& output);

    // LibreOffice, for the conversions of templates and of filled copies.
    const OfficeConverter& Office() const { return office_; }

private:
    // The file the engine loads for path: path itself, or its conversion when it is a Word
    // 97-2003 document.
    std::filesystem::path Loadable(const std::filesystem::path& path);

    OfficeConverter office_;
    TemplateCache templates_;
    std::vector<std::unique_ptr<EngineWordApplication>> applications_;
    std::ostream& reports_;
};

// Where the filled copy of a target goes: "<target less .doc>.filled.docx".
std::filesystem::path FilledCopyPath(const std::filesystem::path& target);

} // namespace fill
