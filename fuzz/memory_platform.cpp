#include "fuzz/memory_platform.h"

namespace fuzzing {

MemoryPlatform::MemoryPlatform(std::filesystem::path program_folder, fill::DocumentSource source)
    : program_folder_(std::move(program_folder)), source_(std::move(source)) {}

fill::WordApplication& MemoryPlatform::CreateWordApplication(fill::ConnectKind kind)
{
    applications_.push_back(std::make_unique<fill::EngineWordApplication>(kind, source_));
    return *applications_.back();
}

engine::Document* MemoryPlatform::FindDocument(const std::filesystem::path& file)
{
    for (auto& application : applications_)
        if (engine::Document* document = application->FindDocument(file))
            return document;
    return nullptr;
}

} // namespace fuzzing
