// The structural checks' zip reader (package_checks.h): libzip, under the engine's limits, with
// deflated entries inflated in one call by libdeflate where their headers hold true.
#include "runtime/office/package_reading.h"

#include "runtime/utf8_path.h"

#include <libdeflate.h>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>

namespace fill {

namespace {

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

struct DecompressorFree {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// As the engine reads packages: deflate gives at most about 1,032 bytes for one, an entry holds
// at most 512 MB and a package 1 GB.
constexpr zip_uint64_t kMaxDeflateRatio = 1032;
constexpr zip_uint64_t kMaxEntryBytes = zip_uint64_t{512} << 20;
constexpr zip_uint64_t kMaxPackageBytes = zip_uint64_t{1} << 30;

// This thread's decompressor, made once: one call leaves nothing in it for the next. Null when
// none can be made.
libdeflate_decompressor* Decompressor()
{
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor;
    if (!decompressor)
        decompressor.reset(libdeflate_alloc_decompressor());
    return decompressor.get();
}

// The bytes of a deflated entry inflated in one call from its stored bytes, when it is not
// encrypted, its stored bytes lie within the zip's `zip_size` and they inflate to exactly the
// size and checksum its header declares; nullopt otherwise, for libzip to read it as it reads
// any entry (and say what is wrong). Inflating through libzip took twice as long.
std::optional<std::string> InflatedWhole(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat, std::size_t zip_size)
{
    constexpr zip_uint64_t kKnown =
        ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
    if ((stat.valid & kKnown) != kKnown || stat.comp_method != ZIP_CM_DEFLATE || stat.encryption_method != ZIP_EM_NONE ||
        stat.comp_size > zip_size)
        return std::nullopt;
    libdeflate_decompressor* decompressor = Decompressor();
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, ZIP_FL_COMPRESSED));
    if (!decompressor || !entry)
        return std::nullopt;
    std::string stored(stat.comp_size, '\0');
    if (zip_fread(entry.get(), stored.data(), stat.comp_size) != static_cast<zip_int64_t>(stat.comp_size))
        return std::nullopt;
    std::string bytes(stat.size, '\0');
    if (libdeflate_deflate_decompress(decompressor, stored.data(), stored.size(), bytes.data(), bytes.size(), nullptr) !=
            LIBDEFLATE_SUCCESS ||
        libdeflate_crc32(0, bytes.data(), bytes.size()) != stat.crc)
        return std::nullopt;
    return bytes;
}

} // namespace

PackageEntries ReadPackageEntries(const std::filesystem::path& file)
{
    // Read whole and opened from memory: the same on every platform, whatever the path holds.
    std::ifstream in(file, std::ios::binary);
    const std::string zip_bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof())
        throw std::runtime_error(PathToUtf8(file) + ": cannot be read");
    return ReadPackageEntries(zip_bytes, PathToUtf8(file));
}

PackageEntries ReadPackageEntries(std::string_view zip_bytes, std::string_view name)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(zip_bytes.data(), zip_bytes.size(), 0, &error);
    std::unique_ptr<zip_t, ZipCloser> archive(source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr);
    if (!archive) {
        if (source)
            zip_source_free(source);
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        throw std::runtime_error(std::string(name) + ": cannot be opened as a zip (libzip error " + std::to_string(code) + ")");
    }
    zip_error_fini(&error);
    PackageEntries entries;
    zip_uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), i, 0, &stat) != 0)
            throw std::runtime_error(std::string(name) + ": entry " + std::to_string(i) + " cannot be read");
        // The sizes a package declares are the package's word: nothing is set aside for more than
        // its compressed bytes can hold, nor past the engine's own limits.
        const bool deflated = stat.comp_method != ZIP_CM_STORE;
        const zip_uint64_t holdable = deflated ? stat.comp_size * kMaxDeflateRatio + 64 : stat.comp_size;
        total += stat.size;
        if (stat.size > holdable || stat.size > kMaxEntryBytes || total > kMaxPackageBytes)
            throw std::runtime_error(std::string(name) + ": entry " + stat.name + " declares " + std::to_string(stat.size) +
                                     " bytes uncompressed, more than the checks read");
        if (auto inflated = InflatedWhole(archive.get(), static_cast<zip_uint64_t>(i), stat, zip_bytes.size())) {
            entries.emplace_back(stat.name, std::move(*inflated));
            continue;
        }
        std::string bytes(stat.size, '\0');
        zip_file_t* entry = zip_fopen_index(archive.get(), i, 0);
        const bool read = entry && zip_fread(entry, bytes.data(), stat.size) == static_cast<zip_int64_t>(stat.size);
        if (entry)
            zip_fclose(entry);
        if (!read)
            throw std::runtime_error(std::string(name) + ": entry " + stat.name + " cannot be read");
        entries.emplace_back(stat.name, std::move(bytes));
    }
    return entries;
}

} // namespace fill
