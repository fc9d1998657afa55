#pragma once
// A compiled message catalog (GNU gettext's .mo format) read straight from its bytes: where
// there is no gettext (Windows), the programs' catalogs are compiled into them and looked up
// through this.
#include <cstdint>
#include <optional>
#include <string_view>

namespace messages {

class MoCatalog {
public:
    // Reads the catalog's header; bytes that are no catalog, or whose tables reach past their
    // end, give a catalog that translates nothing. The bytes must outlive the catalog.
    explicit MoCatalog(std::string_view bytes);

    // The translation of `key` ("context\x04message" for a message with a context); nullopt
    // when the catalog has none, and for the empty key (the catalog's header).
    std::optional<std::string_view> Find(std::string_view key) const;

private:
    std::uint32_t Word(std::size_t at) const;
    std::string_view Text(std::uint32_t table, std::uint32_t index) const;

    std::string_view bytes_;
    bool swapped_ = false;  // written on a machine of the other byte order
    std::uint32_t count_ = 0, originals_ = 0, translations_ = 0;
};

} // namespace messages
