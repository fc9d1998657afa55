// The package mutator's zip layout: a zip libzip wrote is read entry by entry, and laid out
// again it reads back through libzip with the same entries; what is no zip is not read.
#include "fuzz/zip_layout.h"

#include "runtime/office/package_checks.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One entry above the 1000-byte limit in Zipped (3013 bytes, deflated), one short (8 bytes,
// stored) and one empty, so each way of holding bytes is read.
const fill::PackageEntries kEntries = {
    {"[Content_Types].xml", "<Types/>"},
    {"word/document.xml", std::string(3000, 'a') + "<w:document/>"},
    {"word/media/empty.bin", ""},
};

// The entries zipped by libzip into memory, the large one deflated, the others stored.
std::string Zipped(const fill::PackageEntries& entries)
{
    zip_error_t error;
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // Closing the archive gives up its own reference to the buffer; this extra one keeps the
    // finished zip readable afterwards.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : entries) {
        // The final 0 leaves the bytes owned by the caller. libzip reads them only at zip_close,
        // so entries must outlive that call.
        const zip_int64_t index =
            zip_file_add(archive, name.c_str(), zip_source_buffer(archive, bytes.data(), bytes.size(), 0), 0);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), bytes.size() > 1000 ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    zip_close(archive);
    zip_stat_t stat;
    // The size is known only once zip_close has written the archive into the buffer.
    zip_source_stat(buffer, &stat);
    std::string zipped(stat.size, '\0');
    zip_source_open(buffer);
    zip_source_read(buffer, zipped.data(), stat.size);
    zip_source_close(buffer);
    zip_source_free(buffer);
    return zipped;
}

TEST(ZipLayout, ReadsEachEntryAsStored)
{
    const std::string zip = Zipped(kEntries);
    const auto layout = fuzzing::ReadZipLayout(zip);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->size(), kEntries.size());
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        const fuzzing::ZipEntry& entry = (*layout)[i];
        EXPECT_EQ(entry.name, kEntries[i].first);
        EXPECT_EQ(entry.size, kEntries[i].second.size());
        EXPECT_EQ(entry.crc, crc32(0, reinterpret_cast<const Bytef*>(kEntries[i].second.data()),
                                   static_cast<uInt>(kEntries[i].second.size())));
        EXPECT_EQ(entry.method, kEntries[i].second.size() > 1000 ? 8 : 0);
        // A stored entry's bytes are the file itself; a deflated one's are the compressed stream,
        // so only their shorter length is checked.
        if (entry.method == 0)
            EXPECT_EQ(entry.stored, kEntries[i].second);
        else
            EXPECT_LT(entry.stored.size(), kEntries[i].second.size());
    }
}

TEST(ZipLayout, LaidOutAgainItReadsBackWithTheSameEntries)
{
    const std::string zip = Zipped(kEntries);
    auto layout = fuzzing::ReadZipLayout(zip);
    ASSERT_TRUE(layout);
    // Entry 0 is stored, so its new bytes go in as they are, and size (8 becomes 25) and checksum
    // must change with them for libzip to read the entry back.
    const std::string changed = "<Types><Default/></Types>";
    (*layout)[0].stored = changed;
    (*layout)[0].size = static_cast<std::uint32_t>(changed.size());
    (*layout)[0].crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(changed.data()), static_cast<uInt>(changed.size())));
    fill::PackageEntries expected = kEntries;
    expected[0].second = changed;
    EXPECT_EQ(fill::ReadPackageEntries(fuzzing::WriteZipLayout(*layout), "laid out"), expected);
}

TEST(ZipLayout, StoredBlocksInflateToTheirBytes)
{
    // A stored block holds at most 0xFFFF bytes: that size just fills one, 0x10000 needs a second,
    // and 200000 needs four. Size 0 must still yield a stream that ends.
    for (const std::size_t size : {0, 1, 0xFFFF, 0x10000, 200000}) {
        std::string bytes(size, '\0');
        // The pattern repeats every 251 bytes, which does not divide 0xFFFF, so blocks lost or
        // swapped would show.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7 % 251);
        const std::string stream = fuzzing::StoredBlocks(bytes);
        // One byte of spare room lets a stream that yields too much show up in total_out.
        std::string inflated(size + 1, '\0');
        z_stream z{};
        // Negative window bits mean raw deflate without a zlib header, the form zip entries hold.
        ASSERT_EQ(inflateInit2(&z, -MAX_WBITS), Z_OK);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
        z.avail_in = static_cast<uInt>(stream.size());
        z.next_out = reinterpret_cast<Bytef*>(inflated.data());
        z.avail_out = static_cast<uInt>(inflated.size());
        EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END) << size;
        EXPECT_EQ(z.avail_in, 0u) << size;
        inflated.resize(z.total_out);
        inflateEnd(&z);
        EXPECT_EQ(inflated, bytes) << size;
    }
}

TEST(ZipLayout, WhatIsNoWholeZipIsNotRead)
{
    const std::string zip = Zipped(kEntries);
    EXPECT_FALSE(fuzzing::ReadZipLayout(""));
    EXPECT_FALSE(fuzzing::ReadZipLayout("just some text"));
    EXPECT_FALSE(fuzzing::ReadZipLayout(zip.substr(0, zip.size() - 1)));
    // This half keeps the end record, but the offsets in it count from the start that was cut
    // away.
    EXPECT_FALSE(fuzzing::ReadZipLayout(zip.substr(zip.size() / 2)));
}

} // namespace
