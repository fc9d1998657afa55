#pragma once
// Fresh numeric ids for one kind of mark or part.
#include <cstdint>
#include <set>
#include <string_view>

namespace engine {

// Ids within [lowest, highest]: a fresh one is above every id seen, or, once that would pass
// `highest`, the smallest free one; so no id a package holds can make it overflow.
class IdPool {
public:
    IdPool(std::int64_t lowest, std::int64_t highest) : lowest_(lowest), highest_(highest), next_(lowest) {}

    // Marks an id as taken; ids outside the range are ignored.
    void Use(std::int64_t id);
    // Marks a decimal (or, with base 16, hexadecimal) id as taken; text that is no number is ignored.
    void Use(std::string_view text, int base = 10);
    // An id not taken yet, then taken; throws Error when every id of the range is.
    std::int64_t Fresh();

private:
    std::set<std::int64_t> used_;
    std::int64_t lowest_;
    std::int64_t highest_;
    std::int64_t next_;          // above every id seen while that stays in range
    bool wrapped_ = false;       // the range's top was reached: search from lowest_
};

} // namespace engine
