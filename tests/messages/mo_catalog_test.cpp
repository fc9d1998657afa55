// The compiled-catalog reader the Windows programs look their messages up with: every entry of
// the build's Russian catalog found as written, catalogs of either byte order, and damaged ones
// that translate nothing instead of reading past their bytes.
#include "messages/mo_catalog.h"
#include "support/catalog_entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using messages::MoCatalog;
using Entries = std::vector<std::pair<std::string, std::string>>;

const fs::path kLocaleFolder = fs::path(FILL_BIN_DIR).parent_path() / "share" / "locale";

// A catalog as msgfmt lays it out (header, both tables, then the strings, originals sorted), in
// little- or big-endian words.
std::string Compiled(Entries entries, bool big_endian)
{
    entries.insert(entries.begin(), {"", "Content-Type: text/plain; charset=UTF-8\n"});
    std::sort(entries.begin(), entries.end());
    std::string words, strings;
    const auto word = [&](std::uint32_t value) {
        for (int byte = 0; byte < 4; ++byte)
            words += static_cast<char>(value >> (big_endian ? 24 - 8 * byte : 8 * byte));
    };
    const auto count = static_cast<std::uint32_t>(entries.size());
    const std::uint32_t originals = 28, translations = originals + 8 * count, texts = translations + 8 * count;
    for (std::uint32_t value : {0x950412deu, 0u, count, originals, translations, 0u, 0u})
        word(value);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> placed[2];
    for (int side = 0; side < 2; ++side) {
        for (const auto& entry : entries) {
            const std::string& text = side == 0 ? entry.first : entry.second;
            placed[side].emplace_back(static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(texts + strings.size()));
            strings += text;
            strings += '\0';
        }
    }
    for (const auto& side : placed)
        for (const auto& [length, offset] : side) {
            word(length);
            word(offset);
        }
    return words + strings;
}

const Entries kSmall{{"a table", "таблица"}, {"menu\x04" "File", "Файл"}, {"zeta", "дзета"}, {"{1}: cannot be read", "{1}: не читается"}};

TEST(MoCatalog, FindsEveryEntryOfTheBuildsRussianCatalog)
{
    const fs::path file = kLocaleFolder / "ru" / "LC_MESSAGES" / "cadastre-fill.mo";
    const std::string bytes = testing_support::ReadBytes(file);
    const MoCatalog catalog(bytes);
    const Entries entries = testing_support::CatalogEntries(file);
    ASSERT_GT(entries.size(), 100u);
    for (const auto& [original, translation] : entries)
        EXPECT_EQ(catalog.Find(original), translation) << original;
    EXPECT_FALSE(catalog.Find("no message is this").has_value());
    EXPECT_FALSE(catalog.Find("").has_value());
}

TEST(MoCatalog, ReadsEitherByteOrder)
{
    for (bool big_endian : {false, true}) {
        const std::string bytes = Compiled(kSmall, big_endian);
        const MoCatalog catalog(bytes);
        for (const auto& [original, translation] : kSmall)
            EXPECT_EQ(catalog.Find(original), translation) << original << (big_endian ? " (big-endian)" : "");
        EXPECT_FALSE(catalog.Find("File").has_value()) << "a message with a context is found only with it";
        EXPECT_FALSE(catalog.Find("b").has_value());
    }
}

TEST(MoCatalog, ADamagedCatalogTranslatesNothing)
{
    const std::string whole = Compiled(kSmall, false);
    std::vector<std::string> damaged;
    // Cut short anywhere, its strings' last byte included.
    for (size_t size = 0; size < whole.size(); ++size)
        damaged.push_back(whole.substr(0, size));
    std::string magic = whole;
    magic[0] = 'x';
    damaged.push_back(magic);
    // A count whose tables would reach past the end, and a string placed past it.
    std::string counted = whole;
    counted[8] = '\x7f';
    damaged.push_back(counted);
    std::string offset = whole;
    offset[28 + 8 * 1 + 7] = '\x7f';
    damaged.push_back(offset);
    for (const std::string& bytes : damaged) {
        const MoCatalog catalog(bytes);
        for (const auto& [original, translation] : kSmall)
            EXPECT_FALSE(catalog.Find(original).has_value()) << original << " in " << bytes.size() << " bytes";
    }
}

} // namespace
