#include "runtime/linux_platform.h"

#include "runtime/errors.h"
#include "runtime/message_text.h"

#include <chrono>
#include <iostream>
#include <system_error>
#include <thread>

namespace fill {

WordApplication& LinuxPlatform::CreateWordApplication(ConnectKind kind)
{
    applications_.push_back(std::make_unique<EngineWordApplication>(kind));
    return *applications_.back();
}

void LinuxPlatform::SleepOneMillisecond() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

std::filesystem::path LinuxPlatform::ExecutableFolder() const
{
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::filesystem::current_path();
    return executable.parent_path();
}

void LinuxPlatform::ReportSwallowed(std::string_view program, std::string_view what)
{
    // One line per report, whatever the data put into it.
    std::cerr << program << ": " << EscapeControlCharacters(what) << '\n';
}

std::filesystem::path FilledCopyPath(const std::filesystem::path& target)
{
    std::string name = target.string();
    constexpr std::string_view doc_suffix = ".doc";
    if (name.size() >= doc_suffix.size() && name.compare(name.size() - doc_suffix.size(), doc_suffix.size(), doc_suffix) == 0)
        name.resize(name.size() - doc_suffix.size());
    return name + ".filled.docx";
}

std::filesystem::path LinuxPlatform::WriteFilledCopy(const std::filesystem::path& target)
{
    for (auto& application : applications_) {
        if (engine::Document* document = application->FindDocument(target)) {
            const auto copy = FilledCopyPath(target);
            try {
                document->Save(copy);
            } catch (const engine::Error& error) {
                throw FillError(std::string("cannot write ") + copy.string() + ": " + error.what());
            }
            return copy;
        }
    }
    throw FillError("the document " + target.string() + " was never opened");
}

} // namespace fill
