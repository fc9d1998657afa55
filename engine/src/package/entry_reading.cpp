#include "package/entry_reading.h"

#include <engine/errors.h>

#include "messages/translation.h"
#include "xml/huge_pages.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <memory>

namespace engine {

using messages::Tr;

namespace {

struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFileHandle = std::unique_ptr<zip_file_t, ZipFileClose>;

// Deflate cannot pass about 1032:1, and gets near it only on input that is almost one byte
// repeated, which is what zip bombs are made of. Real parts (XML, pictures, embedded files)
// stay far below, so an entry past a few megabytes that inflates more than 1000 bytes for
// every compressed byte it has used is refused as soon as it gets there, long before the size
// limits are reached.
constexpr std::uint64_t kMaxRatio = 1000;
// What deflate can reach at most: 258 bytes for every two bits.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
constexpr std::uint64_t kRatioCheckedFrom = std::uint64_t{4} << 20;

constexpr size_t kChunk = 64 * 1024;

// The entry being read, as every error about it names it.
struct EntryName {
    const std::string& file;
    const std::string& name;
};

// The error for an entry that libzip or zlib found damaged, in their own words.
LoadError Damaged(const EntryName& entry, std::string_view reason) {
    return LoadError(Tr("{1}: damaged package: entry \"{2}\": {3}", entry.file, entry.name, reason));
}

// Grows `out` by `size` bytes of `data`, refusing what passes a limit before allocating for it.
class Output {
public:
    Output(const EntryName& entry, std::uint64_t package_left)
        : entry_(entry), limit_(std::min(kMaxEntryBytes, package_left)), package_limited_(package_left < kMaxEntryBytes) {}

    // Takes room for the size the header declares when deflate could reach it from the
    // compressed bytes really stored, so that a large part is inflated without growing and
    // copying; a wrong or inflated claim costs at most that much address space, not memory.
    void Expect(std::uint64_t declared, std::uint64_t stored) {
        const std::uint64_t reachable = stored > kMaxEntryBytes / kMaxDeflateRatio ? kMaxEntryBytes : stored * kMaxDeflateRatio + 64;
        if (declared <= std::min(limit_, reachable)) Reserve(static_cast<size_t>(declared));
    }

    void Append(const char* data, size_t size, std::uint64_t compressed_used) {
        if (size > limit_ - bytes_.size()) {
            throw LoadError(package_limited_
                                ? Tr("{1}: refused: entry \"{2}\" takes the package past {3} MB uncompressed", entry_.file, entry_.name,
                                     kMaxPackageBytes >> 20)
                                : Tr("{1}: refused: entry \"{2}\" holds more than {3} MB uncompressed", entry_.file, entry_.name,
                                     kMaxEntryBytes >> 20));
        }
        if (bytes_.size() + size > bytes_.capacity()) {
            // Doubling as a string does, but never past the limit.
            Reserve(static_cast<size_t>(std::min<std::uint64_t>(limit_, std::max<std::uint64_t>(bytes_.size() + size, 2 * bytes_.capacity()))));
        }
        bytes_.append(data, size);
        crc_ = libdeflate_crc32(crc_, data, size);
        if (bytes_.size() > kRatioCheckedFrom && bytes_.size() > kMaxRatio * compressed_used) {
            throw LoadError(Tr("{1}: refused: entry \"{2}\" inflates more than {3} times its compressed size, as no document part does",
                               entry_.file, entry_.name, kMaxRatio));
        }
    }

    // Room for exactly `size` bytes, taken at once; null when the limits do not allow them.
    char* Room(std::uint64_t size) {
        if (size > limit_) return nullptr;
        Reserve(static_cast<size_t>(size));
        bytes_.resize(static_cast<size_t>(size));
        return bytes_.data();
    }
    // The room's bytes are all there: they are checksummed as appended bytes are.
    void Filled() { crc_ = libdeflate_crc32(0, bytes_.data(), bytes_.size()); }
    void Discard() { bytes_.clear(); }

    std::uint32_t Crc() const { return crc_; }
    std::string Take() { return std::move(bytes_); }

private:
    void Reserve(size_t bytes) {
        bytes_.reserve(bytes);
        AdviseHugePages(bytes_.data() + bytes_.size(), bytes_.capacity() - bytes_.size());
    }

    const EntryName& entry_;
    std::uint64_t limit_;
    bool package_limited_;
    std::string bytes_;
    std::uint32_t crc_ = 0;
};

struct InflateEnd {
    void operator()(z_stream* stream) const { inflateEnd(stream); }
};

// Reads the next chunk of an entry's stored bytes into `buffer`; 0 at its end.
size_t ReadChunk(zip_file_t* entry, char* buffer, const EntryName& name) {
    zip_int64_t got = zip_fread(entry, buffer, kChunk);
    if (got < 0) throw Damaged(name, zip_file_strerror(entry));
    return static_cast<size_t>(got);
}

void CopyStored(zip_file_t* entry, Output& output, const EntryName& name) {
    std::unique_ptr<char[]> in(new char[kChunk]);
    std::uint64_t used = 0;
    while (size_t got = ReadChunk(entry, in.get(), name)) {
        used += got;
        output.Append(in.get(), got, used);
    }
}

LoadError CannotInflate(const EntryName& name) {
    return LoadError(Tr("{1}: damaged package: entry \"{2}\": cannot be inflated", name.file, name.name));
}

void Inflate(zip_file_t* entry, Output& output, const EntryName& name) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw CannotInflate(name);
    std::unique_ptr<z_stream, InflateEnd> end(&stream);
    std::unique_ptr<char[]> in(new char[kChunk]), out(new char[kChunk]);
    bool input_left = true;
    for (;;) {
        if (stream.avail_in == 0 && input_left) {
            size_t got = ReadChunk(entry, in.get(), name);
            input_left = got > 0;
            stream.next_in = reinterpret_cast<Bytef*>(in.get());
            stream.avail_in = static_cast<uInt>(got);
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.get());
        stream.avail_out = static_cast<uInt>(kChunk);
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
            throw stream.msg ? Damaged(name, stream.msg) : CannotInflate(name);
        }
        const size_t produced = kChunk - stream.avail_out;
        output.Append(out.get(), produced, stream.total_in);
        if (status == Z_STREAM_END) {
            // Bytes after the stream's end are not content, but an entry no fill changes is
            // copied into the saved package as stored, those bytes with it: they must be there,
            // or the save would fail after all the work.
            while (ReadChunk(entry, in.get(), name) > 0) {
            }
            return;
        }
        if (produced == 0 && stream.avail_in == 0 && !input_left) {
            throw LoadError(Tr("{1}: damaged package: entry \"{2}\": its compressed data ends early", name.file, name.name));
        }
    }
}

struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// This thread's decompressor, made once and kept: one call leaves nothing in it for the next,
// and making one for every entry took about a quarter of inflating them. Throws
// std::bad_alloc when none can be made.
libdeflate_decompressor* Decompressor() {
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor;
    if (!decompressor) decompressor.reset(libdeflate_alloc_decompressor());
    if (!decompressor) throw std::bad_alloc();
    return decompressor.get();
}

// Inflates a deflated entry in one call, straight into room of the size its header declares,
// when that size is one a document part can have: within the limits and at most kMaxRatio times
// the bytes stored. False, with nothing kept, when the header does not allow it or the data does
// not inflate to exactly that size; the streaming reader then reads the entry and says what is
// wrong. Of a part's load, inflating was the largest share after parsing.
bool InflateWhole(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat, std::uint64_t file_size, Output& output) {
    if (!(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE)) return false;
    const std::uint64_t size = stat.size, stored = stat.comp_size;
    if (stored == 0 || stored > file_size || size > kMaxRatio * stored) return false;
    ZipFileHandle entry(zip_fopen_index(archive, index, ZIP_FL_COMPRESSED));
    if (!entry) return false;
    std::unique_ptr<char[]> in(new char[static_cast<size_t>(stored)]);
    if (zip_fread(entry.get(), in.get(), stored) != static_cast<zip_int64_t>(stored)) return false;
    libdeflate_decompressor* decompressor = Decompressor();
    char* room = output.Room(size);
    if (!room) return false;
    size_t produced = 0;
    const libdeflate_result result = libdeflate_deflate_decompress(decompressor, in.get(), static_cast<size_t>(stored), room,
                                                                   static_cast<size_t>(size), &produced);
    if (result != LIBDEFLATE_SUCCESS || produced != size) {
        output.Discard();
        return false;
    }
    output.Filled();
    return true;
}

} // namespace

std::string ReadEntryBytes(zip_t* archive, zip_uint64_t index, const std::string& file, const std::string& name,
                           std::uint64_t& package_left, std::uint64_t file_size) {
    const EntryName entry_name{file, name};
    zip_stat_t stat;
    if (zip_stat_index(archive, index, 0, &stat) < 0) throw Damaged(entry_name, zip_strerror(archive));
    Output output(entry_name, package_left);
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
        throw LoadError(Tr("{1}: refused: entry \"{2}\" is encrypted", file, name));
    }
    const bool known_method = stat.valid & ZIP_STAT_COMP_METHOD;
    const bool deflated = known_method && stat.comp_method == ZIP_CM_DEFLATE;
    if (!deflated && !(known_method && stat.comp_method == ZIP_CM_STORE)) {
        throw LoadError(Tr("{1}: refused: entry \"{2}\" uses compression method {3}; only store and deflate are read", file, name,
                           stat.comp_method));
    }
    // The bytes as stored, inflated here so that how many of them were used is known at every step.
    if ((stat.valid & ZIP_STAT_SIZE) && (stat.valid & ZIP_STAT_COMP_SIZE)) output.Expect(stat.size, std::min<std::uint64_t>(stat.comp_size, file_size));
    if (!deflated || !InflateWhole(archive, index, stat, file_size, output)) {
        ZipFileHandle entry(zip_fopen_index(archive, index, ZIP_FL_COMPRESSED));
        if (!entry) throw LoadError(Tr("{1}: damaged package: entry \"{2}\": cannot be opened: {3}", file, name, zip_strerror(archive)));
        if (deflated) Inflate(entry.get(), output, entry_name);
        else CopyStored(entry.get(), output, entry_name);
    }
    if ((stat.valid & ZIP_STAT_CRC) && output.Crc() != stat.crc) {
        throw LoadError(Tr("{1}: damaged package: entry \"{2}\": CRC error", file, name));
    }
    std::string bytes = output.Take();
    package_left -= bytes.size();
    return bytes;
}

} // namespace engine
