#include "runtime/office/template_cache.h"

#include "runtime/office/file_sha256.h"
#include "runtime/office/outside_references.h"
#include "runtime/platform_io.h"
#include "runtime/utf8_path.h"

#include "messages/translation.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace fill {

namespace fs = std::filesystem;

namespace {

// An entry's reference: made since conversions are checked, so that an unchecked one that an
// earlier version kept is never used.
constexpr const char* kReferenceEnding = ".checked.ref";

bool IsHash(const std::string& text)
{
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Writes bytes whole under file's name, a power cut leaving the old file or the new one; false
// on failure.
bool WriteWhole(const fs::path& file, const std::string& bytes) { return WriteFileDurably(file, bytes).empty(); }

bool CopyWhole(const fs::path& from, const fs::path& to)
{
    std::ifstream in(from, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    return in.good() || in.eof() ? WriteWhole(to, bytes) : false;
}

} // namespace

TemplateCache::TemplateCache(const OfficeConverter& converter, fs::path folder, ConversionCheck check)
    : converter_(converter), folder_(std::move(folder)), check_(std::move(check)) {}

fs::path TemplateCache::UserFolder()
{
    fs::path base;
#ifdef _WIN32
    if (const wchar_t* local = _wgetenv(L"LOCALAPPDATA"); local && fs::path(local).is_absolute())
        base = local;
    else
        return {};
#else
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && fs::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".cache";
    else
        return {};
#endif
    return base / "cadastre-fill" / "templates";
}

fs::path TemplateCache::Converted(const fs::path& legacy)
{
    const std::string template_hash = FileSha256(legacy);
    if (!folder_.empty()) {
        const fs::path reference = folder_ / (template_hash + kReferenceEnding);
        std::string converted_hash;
        if (std::ifstream in(reference); in)
            std::getline(in, converted_hash);
        if (IsHash(converted_hash)) {
            const fs::path converted = folder_ / (converted_hash + ".docx");
            try {
                if (FileSha256(converted) == converted_hash)
                    return converted;
            } catch (const FillError&) {
            }
            std::error_code ignored;
            fs::remove(converted, ignored);
        }
        std::error_code ignored;
        fs::remove(reference, ignored);
    }
    const fs::path converted = ConvertAside(legacy);
    fs::path kept;
    return Keep(converted, template_hash, kept) ? kept : converted;
}

fs::path TemplateCache::ConvertAside(const fs::path& legacy)
{
    if (!scratch_)
        scratch_ = std::make_unique<PrivateFolder>("fill-templates-");
    const fs::path converted = scratch_->path() / (std::to_string(conversions_) + ".docx");
    ++conversions_;
    if (converter_.Available())
        RefuseOutsideReferences(legacy);
    converter_.Convert(legacy, kOfficeOpenXml, converted);
    if (check_)
        check_(converted, legacy);
    return converted;
}

bool TemplateCache::Keep(const fs::path& converted, const std::string& template_hash, fs::path& kept)
{
    if (folder_.empty())
        return false;
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error)
        return false;
    const std::string converted_hash = FileSha256(converted);
    kept = folder_ / (converted_hash + ".docx");
    // The converted file first, the reference to it after: a reader never finds a reference to
    // a file that is not whole.
    return CopyWhole(converted, kept) && WriteWhole(folder_ / (template_hash + kReferenceEnding), converted_hash + "\n");
}

} // namespace fill
