/*
 * Turns a zip's bytes into a list of entries and such a list back into a zip, with little-endian
 * reads and writes at fixed offsets. Reading goes from the end record to the central directory,
 * and from each directory header to its local header. An entry's name and stored bytes are views
 * into the bytes that were read, so those must outlive the entries. Writing puts the local headers
 * with their data first, then the directory built from the offsets noted on the way, then the end
 * record. No data is inflated or checked against its CRC.
 */
#include "fuzz/zip_layout.h"

#include <algorithm>

namespace fuzzing {

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50, kCentralSignature = 0x02014b50, kEndSignature = 0x06054b50;
constexpr std::size_t kLocalHeader = 30, kCentralHeader = 46, kEndRecord = 22;

// Starts at the highest byte and shifts it up, so the bytes 50 4B 03 04 give 0x04034B50. The
// caller must already know that at + width lies within the bytes; width is at most 4.
std::uint32_t Read(std::string_view bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Writes the low `width` bytes, lowest first, and drops the rest: 0x800 in two bytes is 00 08.
void Put(std::string& out, std::uint32_t value, int width)
{
    const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF),
                           static_cast<char>(value >> 16 & 0xFF), static_cast<char>(value >> 24 & 0xFF)};
    out.append(bytes, static_cast<std::size_t>(width));
}

// Where the end of central directory record starts, searched back over a comment's room.
std::optional<std::size_t> EndRecord(std::string_view bytes)
{
    if (bytes.size() < kEndRecord)
        return std::nullopt;
    // The comment's length is a 16-bit field, so the record starts at most 22 + 65535 bytes before
    // the end; a shorter zip is searched down to 0.
    const std::size_t lowest = bytes.size() > kEndRecord + 0xFFFF ? bytes.size() - kEndRecord - 0xFFFF : 0;
    // Starts one past the last possible place because the test steps down before the body runs:
    // with 22 bytes, `at` is 1 in the test and 0 in the body.
    for (std::size_t at = bytes.size() - kEndRecord + 1; at-- > lowest;)
        if (Read(bytes, at, 4) == kEndSignature)
            return at;
    return std::nullopt;
}

} // namespace

std::optional<std::vector<ZipEntry>> ReadZipLayout(std::string_view bytes)
{
    const auto end = EndRecord(bytes);
    if (!end)
        return std::nullopt;
    const std::uint32_t count = Read(bytes, *end + 10, 2);
    std::size_t at = Read(bytes, *end + 16, 4);
    // All ones in these fields is zip64's mark for a value kept elsewhere.
    if (count == 0xFFFF || at == 0xFFFFFFFF)
        return std::nullopt;
    std::vector<ZipEntry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The whole header must end before the end record, which keeps the fixed-offset reads
        // below in bounds.
        if (at + kCentralHeader > *end || Read(bytes, at, 4) != kCentralSignature)
            return std::nullopt;
        ZipEntry entry;
        entry.method = static_cast<std::uint16_t>(Read(bytes, at + 10, 2));
        entry.time = static_cast<std::uint16_t>(Read(bytes, at + 12, 2));
        entry.date = static_cast<std::uint16_t>(Read(bytes, at + 14, 2));
        entry.crc = Read(bytes, at + 16, 4);
        entry.crc_at_central = at + 16;
        const std::uint32_t stored_size = Read(bytes, at + 20, 4);
        entry.size = Read(bytes, at + 24, 4);
        const std::size_t name_length = Read(bytes, at + 28, 2);
        // The extra field and the comment follow the name; their lengths are needed just to step
        // to the next header.
        const std::size_t skipped = Read(bytes, at + 30, 2) + Read(bytes, at + 32, 2);
        const std::size_t local = Read(bytes, at + 42, 4);
        if (stored_size == 0xFFFFFFFF || entry.size == 0xFFFFFFFF || local == 0xFFFFFFFF ||
            at + kCentralHeader + name_length > *end)
            return std::nullopt;
        entry.name = bytes.substr(at + kCentralHeader, name_length);
        if (local + kLocalHeader > bytes.size() || Read(bytes, local, 4) != kLocalSignature)
            return std::nullopt;
        entry.crc_at_local = local + 14;
        // The local header's own name and extra lengths are used, since its extra field may differ
        // in length from the directory's.
        const std::size_t data = local + kLocalHeader + Read(bytes, local + 26, 2) + Read(bytes, local + 28, 2);
        // The order matters: once data is known to be within the bytes, the subtraction cannot
        // wrap below zero.
        if (data > bytes.size() || stored_size > bytes.size() - data)
            return std::nullopt;
        entry.stored = bytes.substr(data, stored_size);
        entries.push_back(entry);
        at += kCentralHeader + name_length + skipped;
    }
    return entries;
}

std::string StoredBlocks(std::string_view bytes)
{
    // Each block: a header byte (the last one marked final), its length and the length's
    // complement, then its bytes.
    constexpr std::size_t kLargestBlock = 0xFFFF;
    std::string stream;
    // Five bytes of framing for each block: 70000 bytes take two blocks, so 10 bytes more.
    stream.reserve(bytes.size() + 5 * (bytes.size() / kLargestBlock + 1));
    std::size_t at = 0;
    // The body runs once even for empty input, as a deflate stream needs a final block: 01 00 00
    // FF FF.
    do {
        const std::size_t length = std::min(kLargestBlock, bytes.size() - at);
        stream += static_cast<char>(at + length == bytes.size() ? 1 : 0);
        Put(stream, static_cast<std::uint32_t>(length), 2);
        Put(stream, static_cast<std::uint32_t>(length ^ 0xFFFF), 2);
        stream.append(bytes.substr(at, length));
        at += length;
    } while (at < bytes.size());
    return stream;
}

std::string WriteZipLayout(const std::vector<ZipEntry>& entries)
{
    // Each name is counted twice, for its local and its central header.
    std::size_t total = kEndRecord;
    for (const ZipEntry& entry : entries)
        total += kLocalHeader + kCentralHeader + 2 * entry.name.size() + entry.stored.size();
    std::string out;
    out.reserve(total);
    std::vector<std::uint32_t> offsets;
    // The common fields of both headers, from "version needed" to the name's length.
    auto header = [&out](const ZipEntry& entry) {
        Put(out, 20, 2);  // version needed: 2.0
        Put(out, 0x800, 2);  // flags: the name is UTF-8
        Put(out, entry.method, 2);
        Put(out, entry.time, 2);
        Put(out, entry.date, 2);
        Put(out, entry.crc, 4);
        Put(out, static_cast<std::uint32_t>(entry.stored.size()), 4);
        Put(out, entry.size, 4);
        Put(out, static_cast<std::uint32_t>(entry.name.size()), 2);
        Put(out, 0, 2);  // no extra field
    };
    for (const ZipEntry& entry : entries) {
        // Noted before the signature is written, because the directory must point at the header's
        // first byte.
        offsets.push_back(static_cast<std::uint32_t>(out.size()));
        Put(out, kLocalSignature, 4);
        header(entry);
        out.append(entry.name).append(entry.stored);
    }
    const std::size_t directory = out.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Put(out, kCentralSignature, 4);
        Put(out, 20, 2);  // made by: 2.0, MS-DOS attributes
        header(entries[i]);
        Put(out, 0, 2);  // no comment
        Put(out, 0, 2);  // disk 0
        Put(out, 0, 2);  // internal attributes
        Put(out, 0, 4);  // external attributes
        Put(out, offsets[i], 4);
        out.append(entries[i].name);
    }
    const std::size_t directory_size = out.size() - directory;
    Put(out, kEndSignature, 4);
    Put(out, 0, 4);  // disk 0, directory on disk 0
    Put(out, static_cast<std::uint32_t>(entries.size()), 2);
    Put(out, static_cast<std::uint32_t>(entries.size()), 2);
    Put(out, static_cast<std::uint32_t>(directory_size), 4);
    Put(out, static_cast<std::uint32_t>(directory), 4);
    Put(out, 0, 2);  // no comment
    return out;
}

} // namespace fuzzing
