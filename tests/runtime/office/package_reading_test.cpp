// The structural checks' zip reader: deflated entries read as they were written, and headers
// that misstate an entry are taken as they always were.
#include "engine/package/raw_zip.h"
#include "runtime/office/package_checks.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string Text(std::size_t size)
{
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i)
        text += "<w:p w14:paraId=\"" + std::to_string(i * 7919 % 100003) + "\"/>";
    text.resize(size);
    return text;
}

TEST(PackageReading, DeflatedEntriesReadAsTheyWereWritten)
{
    const fill::PackageEntries expected = {{"empty.xml", ""}, {"word/document.xml", Text(300000)}, {"small.xml", "<a/>"}};
    std::vector<raw_zip::Entry> entries;
    for (const auto& [name, bytes] : expected)
        entries.push_back(raw_zip::Deflated(name, bytes));
    entries.push_back(raw_zip::Stored("stored.xml", "<b/>"));
    fill::PackageEntries with_stored = expected;
    with_stored.emplace_back("stored.xml", "<b/>");
    EXPECT_EQ(fill::ReadPackageEntries(raw_zip::Bytes(entries), "zip"), with_stored);
}

// As libzip reads the size a header declares: a checksum the bytes do not match goes unnoticed,
// a size one short gives the bytes that far, one over or a damaged stream gives none.
TEST(PackageReading, MisstatedHeadersAreTakenAsEver)
{
    const std::string text = Text(5000);
    raw_zip::Entry wrong_checksum = raw_zip::Deflated("a.xml", text);
    wrong_checksum.crc ^= 1;
    EXPECT_EQ(fill::ReadPackageEntries(raw_zip::Bytes({wrong_checksum}), "zip"), (fill::PackageEntries{{"a.xml", text}}));

    raw_zip::Entry short_size = raw_zip::Deflated("a.xml", text);
    short_size.size -= 1;
    EXPECT_EQ(fill::ReadPackageEntries(raw_zip::Bytes({short_size}), "zip"),
              (fill::PackageEntries{{"a.xml", text.substr(0, text.size() - 1)}}));

    raw_zip::Entry long_size = raw_zip::Deflated("a.xml", text);
    long_size.size += 1;
    EXPECT_THROW(fill::ReadPackageEntries(raw_zip::Bytes({long_size}), "zip"), std::runtime_error);

    raw_zip::Entry damaged = raw_zip::Deflated("a.xml", text);
    damaged.stored[0] = static_cast<char>(0x07);  // a block of the reserved type
    EXPECT_THROW(fill::ReadPackageEntries(raw_zip::Bytes({damaged}), "zip"), std::runtime_error);
}

} // namespace
