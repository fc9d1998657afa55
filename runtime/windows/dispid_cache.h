#pragma once
// Dispatch ids already asked of a server, by interface and member name, so that a long fill
// pays one GetIDsOfNames round trip per member and interface, not one per call.
#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace fill::windows {

class DispIdCache {
public:
    // The id stored for the member of the interface, if any; never fails.
    std::optional<DISPID> Find(std::string_view interface_name, std::string_view member) const
    {
        const auto found = ids_.find(Key(interface_name, member));
        if (found == ids_.end())
            return std::nullopt;
        return found->second;
    }
    // Keeps the id for the member of the interface; throws std::bad_alloc only.
    void Store(std::string_view interface_name, std::string_view member, DISPID id)
    {
        ids_[Key(interface_name, member)] = id;
    }

private:
    static std::string Key(std::string_view interface_name, std::string_view member)
    {
        std::string key(interface_name);
        key += '|';
        key += member;
        return key;
    }

    std::map<std::string, DISPID, std::less<>> ids_;
};

} // namespace fill::windows
