#include "model/id_pool.h"

#include <engine/errors.h>

#include "messages/translation.h"

#include <charconv>

namespace engine {

void IdPool::Use(std::int64_t id) {
    if (id < lowest_ || id > highest_) return;
    used_.insert(id);
    if (!wrapped_ && id >= next_) {
        if (id == highest_) wrapped_ = true;
        else next_ = id + 1;
    }
}

void IdPool::Use(std::string_view text, int base) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '+')) text.remove_prefix(1);
    std::int64_t id = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id, base);
    if (error == std::errc() && end != text.data()) Use(id);
}

std::int64_t IdPool::Fresh() {
    if (!wrapped_) {
        const std::int64_t id = next_;
        Use(id);
        return id;
    }
    std::int64_t id = lowest_;
    for (auto it = used_.lower_bound(lowest_); it != used_.end() && *it == id; ++it) {
        if (id == highest_) throw Error(messages::Tr("no free id is left"));
        ++id;
    }
    used_.insert(id);
    return id;
}

} // namespace engine
