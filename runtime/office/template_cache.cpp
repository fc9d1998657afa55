#include "runtime/office/template_cache.h"

#include "messages/translation.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace fill {

namespace fs = std::filesystem;

namespace {

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

bool IsHash(const std::string& text)
{
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Writes bytes to a temporary name beside file, then renames it over file; false on failure.
bool WriteWhole(const fs::path& file, const std::string& bytes)
{
    const fs::path aside = file.string() + ".tmp-" + std::to_string(getpid());
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::error_code ignored;
            fs::remove(aside, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(aside, file, error);
    if (error)
        fs::remove(aside, error);
    return !error;
}

bool CopyWhole(const fs::path& from, const fs::path& to)
{
    std::ifstream in(from, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    return in.good() || in.eof() ? WriteWhole(to, bytes) : false;
}

} // namespace

std::string FileSha256(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw FillError(messages::Tr("{1}: cannot be read", file.string()));
    std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        throw FillError(messages::Tr("{1}: cannot compute its SHA-256", file.string()));
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        EVP_DigestUpdate(context.get(), buffer, static_cast<size_t>(in.gcount()));
    if (in.bad())
        throw FillError(messages::Tr("{1}: cannot be read", file.string()));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(context.get(), digest, &size);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

TemplateCache::TemplateCache(const OfficeConverter& converter, fs::path folder)
    : converter_(converter), folder_(std::move(folder)) {}

fs::path TemplateCache::UserFolder()
{
    fs::path base;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && fs::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".cache";
    else
        return {};
    return base / "cadastre-fill" / "templates";
}

fs::path TemplateCache::Converted(const fs::path& legacy)
{
    const std::string template_hash = FileSha256(legacy);
    if (!folder_.empty()) {
        const fs::path reference = folder_ / (template_hash + ".ref");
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
    converter_.Convert(legacy, kOfficeOpenXml, converted);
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
    return CopyWhole(converted, kept) && WriteWhole(folder_ / (template_hash + ".ref"), converted_hash + "\n");
}

} // namespace fill
