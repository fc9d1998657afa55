#include "runtime/standalone/standalone_platform.h"

#include "runtime/errors.h"
#include "runtime/message_text.h"
#include "runtime/office/legacy_word_file.h"
#include "runtime/platform_io.h"
#include "runtime/standalone/conversion_check.h"
#include "runtime/utf8_path.h"

#include "messages/translation.h"

#include <chrono>
#include <iostream>
#include <system_error>
#include <thread>

namespace fill {

StandalonePlatform::StandalonePlatform(std::filesystem::path cache_folder, std::ostream& reports)
    : templates_(office_, std::move(cache_folder), CheckConversion), reports_(reports) {}

WordApplication& StandalonePlatform::CreateWordApplication(ConnectKind kind)
{
    applications_.push_back(
        std::make_unique<EngineWordApplication>(kind, [this](const std::filesystem::path& path) { return Loadable(path); }));
    return *applications_.back();
}

std::filesystem::path StandalonePlatform::Loadable(const std::filesystem::path& path)
{
    return IsLegacyWordFile(path) ? templates_.Converted(path) : path;
}

void StandalonePlatform::SleepOneMillisecond() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

std::filesystem::path StandalonePlatform::ExecutableFolder() const { return fill::ExecutableFolder(); }

void StandalonePlatform::ReportSwallowed(std::string_view program, std::string_view what)
{
    // One line per report, whatever the data put into it.
    reports_ << program << ": " << EscapeControlCharacters(what) << '\n';
}

std::filesystem::path FilledCopyPath(const std::filesystem::path& target)
{
    std::string name = PathToUtf8(target);
    constexpr std::string_view doc_suffix = ".doc";
    if (name.size() >= doc_suffix.size() && name.compare(name.size() - doc_suffix.size(), doc_suffix.size(), doc_suffix) == 0)
        name.resize(name.size() - doc_suffix.size());
    return PathFromUtf8(name + ".filled.docx");
}

void StandalonePlatform::WriteFilledCopy(const std::filesystem::path& target, const std::filesystem::path& output)
{
    for (auto& application : applications_) {
        if (engine::Document* document = application->FindDocument(target)) {
            try {
                document->Save(output);
            } catch (const engine::Error& error) {
                throw FillError(error.what());  // "<output>: cannot be written: <why>"
            }
            return;
        }
    }
    throw FillError(messages::Tr("the document {1} was never opened", PathToUtf8(target)));
}

} // namespace fill
