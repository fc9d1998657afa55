#pragma once
// The entries of a compiled message catalog read the plainest way, entry by entry, for tests to
// check catalogs and their lookups against.
#include "support/test_support.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Each message of a compiled catalog (.mo) with its translation, the header left out; a message
// with a context is "context\x04message". Throws when the file is no little-endian catalog.
inline std::vector<std::pair<std::string, std::string>> CatalogEntries(const std::filesystem::path& file)
{
    const std::string bytes = ReadBytes(file);
    const auto word = [&](std::size_t at) {
        if (at + 4 > bytes.size())
            throw std::runtime_error(file.string() + " ends inside its tables");
        std::uint32_t value;
        std::memcpy(&value, bytes.data() + at, 4);
        return static_cast<std::size_t>(value);
    };
    if (word(0) != 0x950412de)
        throw std::runtime_error(file.string() + " is not a message catalog");
    const std::size_t count = word(8), originals = word(12), translations = word(16);
    const auto text = [&](std::size_t table, std::size_t index) {
        return bytes.substr(word(table + 8 * index + 4), word(table + 8 * index));
    };
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::size_t i = 0; i < count; ++i) {
        if (std::string original = text(originals, i); !original.empty())
            entries.emplace_back(std::move(original), text(translations, i));
    }
    return entries;
}

} // namespace testing_support
