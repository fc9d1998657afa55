#pragma once
// Zip files written byte by byte, so that tests can make packages no zip library would write:
// sizes that lie, names twice or outside the package, encrypted entries, and deflate streams
// that inflate to gigabytes built without ever producing those bytes.
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace raw_zip {

struct Entry {
    std::string name;
    std::string stored;       // the bytes as stored: compressed when method is 8
    std::uint16_t method = 0;  // 0 store, 8 deflate
    std::uint32_t crc = 0;
    std::uint64_t size = 0;    // the uncompressed size the headers claim
    std::uint16_t flags = 0;   // general purpose flags; bit 0 marks an encrypted entry
    std::uint32_t stored_claim = 0;  // the compressed size the headers claim; 0: the stored bytes' own
};

inline std::uint32_t Crc(const std::string& data) {
    return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// An entry holding `data` uncompressed.
inline Entry Stored(std::string name, const std::string& data) { return {std::move(name), data, 0, Crc(data), data.size(), 0}; }

// Raw deflate of `data`, ended with `flush` (Z_FINISH for a whole stream, Z_FULL_FLUSH for blocks
// that can be followed by more).
inline std::string DeflateRaw(const std::string& data, int flush) {
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
    std::string out(deflateBound(&stream, data.size()) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, flush);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// An entry holding `data` deflated.
inline Entry Deflated(std::string name, const std::string& data) {
    return {std::move(name), DeflateRaw(data, Z_FINISH), 8, Crc(data), data.size(), 0};
}

// A deflated entry that inflates to `chunk` repeated `times` times (honest sizes and CRC): one
// self-contained block of the chunk, repeated, then an empty final block.
inline Entry Repeated(std::string name, const std::string& chunk, std::uint64_t times) {
    const std::string block = DeflateRaw(chunk, Z_FULL_FLUSH);
    Entry entry{std::move(name), {}, 8, 0, chunk.size() * times, 0};
    entry.stored.reserve(block.size() * times + 8);
    const uLong chunk_crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size()));
    uLong crc = crc32(0, nullptr, 0);
    for (std::uint64_t i = 0; i < times; ++i) {
        entry.stored += block;
        crc = crc32_combine(crc, chunk_crc, static_cast<z_off_t>(chunk.size()));
    }
    entry.stored += DeflateRaw("", Z_FINISH);
    entry.crc = static_cast<std::uint32_t>(crc);
    return entry;
}

namespace detail {

inline void Put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace detail

// The zip file's bytes; sizes of 4 GB and more go into a zip64 extra field.
inline std::string Bytes(const std::vector<Entry>& entries) {
    using detail::Put;
    std::string out, central;
    for (const Entry& e : entries) {
        const bool wide = e.size >= 0xFFFFFFFFu;
        std::string extra;
        if (wide) {
            Put(extra, 0x0001, 2);
            Put(extra, 16, 2);
            Put(extra, e.size, 8);
            Put(extra, e.stored.size(), 8);
        }
        auto header = [&](std::string& to, bool local) {
            Put(to, local ? 0x04034b50 : 0x02014b50, 4);
            if (!local) Put(to, 45, 2);  // made by
            Put(to, wide ? 45 : 20, 2);  // needed to extract
            Put(to, e.flags, 2);
            Put(to, e.method, 2);
            Put(to, 0, 4);  // time and date
            Put(to, e.crc, 4);
            Put(to, wide ? 0xFFFFFFFFu : e.stored_claim ? e.stored_claim : e.stored.size(), 4);
            Put(to, wide ? 0xFFFFFFFFu : e.size, 4);
            Put(to, e.name.size(), 2);
            Put(to, extra.size(), 2);
        };
        const std::uint64_t offset = out.size();
        header(out, true);
        out += e.name + extra + e.stored;
        header(central, false);
        Put(central, 0, 2);  // comment
        Put(central, 0, 2);  // disk
        Put(central, 0, 2);  // internal attributes
        Put(central, 0, 4);  // external attributes
        Put(central, offset, 4);
        central += e.name + extra;
    }
    const std::uint64_t central_offset = out.size();
    out += central;
    Put(out, 0x06054b50, 4);
    Put(out, 0, 4);
    Put(out, entries.size(), 2);
    Put(out, entries.size(), 2);
    Put(out, central.size(), 4);
    Put(out, central_offset, 4);
    Put(out, 0, 2);
    return out;
}

inline void Write(const std::filesystem::path& file, const std::vector<Entry>& entries) {
    const std::string bytes = Bytes(entries);
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The smallest package the engine loads: content types and a main part with this body.
inline std::vector<Entry> MinimalPackage(const std::string& body_xml) {
    return {
        Stored("[Content_Types].xml",
               R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>)"),
        Deflated("word/document.xml", R"(<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><w:body>)" +
                                          body_xml + "<w:sectPr/></w:body></w:document>"),
    };
}

} // namespace raw_zip
