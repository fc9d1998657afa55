/*
 * Checks a .mo catalog once, in the constructor, and then answers lookups by binary search
 * straight over its bytes. The byte order is settled first, since every later Word call depends on
 * it. Find and Text do no bounds checks of their own but rely on the constructor's walk over both
 * tables. A rejected catalog keeps a count of zero, so a search in it ends at once.
 */
#include "messages/mo_catalog.h"

#include <cstring>

namespace messages {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;

std::uint32_t Swapped(std::uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xff00) | ((value << 8) & 0xff0000) | (value << 24);
}

} // namespace

MoCatalog::MoCatalog(std::string_view bytes) : bytes_(bytes)
{
    if (bytes_.size() < 20)
        return;
    // Read while swapped_ is still false, so a catalog of the other byte order shows the magic
    // number reversed.
    const std::uint32_t magic = Word(0);
    if (magic != kMagic && magic != Swapped(kMagic))
        return;
    swapped_ = magic != kMagic;
    const std::uint32_t count = Word(8), originals = Word(12), translations = Word(16);
    // Both tables of (length, offset) pairs must lie inside the bytes, and every string they name
    // with the zero byte that ends it.
    const auto table_fits = [&](std::uint32_t table) { return table <= bytes_.size() && count <= (bytes_.size() - table) / 8; };
    // A table row takes 8 bytes: in 100 bytes, a table at 28 has room for 9 rows.
    if (!table_fits(originals) || !table_fits(translations))
        return;
    count_ = count;
    originals_ = originals;
    translations_ = translations;
    for (std::uint32_t i = 0; i < count_; ++i) {
        for (const std::uint32_t table : {originals_, translations_}) {
            const std::uint64_t length = Word(table + 8 * std::size_t{i}), offset = Word(table + 8 * std::size_t{i} + 4);
            // The sum is taken in 64 bits so that two 32-bit values cannot wrap.
            if (offset + length >= bytes_.size() || bytes_[offset + length] != '\0') {
                count_ = 0;
                return;
            }
        }
    }
}

std::uint32_t MoCatalog::Word(std::size_t at) const
{
    std::uint32_t value;
    // Copied rather than read through a pointer, as the offset may be unaligned.
    std::memcpy(&value, bytes_.data() + at, 4);
    return swapped_ ? Swapped(value) : value;
}

std::string_view MoCatalog::Text(std::uint32_t table, std::uint32_t index) const
{
    return bytes_.substr(Word(table + 8 * std::size_t{index} + 4), Word(table + 8 * std::size_t{index}));
}

std::optional<std::string_view> MoCatalog::Find(std::string_view key) const
{
    if (key.empty())
        return std::nullopt;
    // msgfmt writes the originals sorted byte by byte.
    std::uint32_t low = 0, high = count_;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const int order = Text(originals_, middle).compare(key);
        if (order == 0)
            return Text(translations_, middle);
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return std::nullopt;
}

} // namespace messages
