#include "runtime/office/linked_pictures.h"

#include "runtime/office/byte_fields.h"

#include <cstdint>
#include <map>

namespace fill {

namespace {

constexpr std::uint16_t kBlipFlagNotSaved = 4;
constexpr std::uint16_t kBlipFlagLinkedToFile = 8;

// The property ids of a picture's name and flags: the shape's picture, its fill's, its line's.
struct PictureProperties {
    std::uint16_t name;
    std::uint16_t flags;
};
constexpr PictureProperties kPictures[] = {{0x0105, 0x0106}, {0x0187, 0x0188}, {0x01C6, 0x01C7}};

bool IsPropertyTableType(std::uint16_t type)
{
    return type == 0xF00B || type == 0xF121 || type == 0xF122;
}

// The linked names of the property table whose record begins at `at`; none when what is there
// does not hold together as one.
void ReadPropertyTable(std::string_view bytes, std::size_t at, std::vector<std::u16string>& names)
{
    const std::uint16_t version_and_count = Le16(bytes, at);
    const std::size_t count = version_and_count >> 4;
    const std::uint32_t length = Le32(bytes, at + 4);
    if ((version_and_count & 0xF) != 3 || length > bytes.size() - at - 8 || 6 * count > length)
        return;
    const std::string_view table = bytes.substr(at + 8, length);
    std::map<std::uint16_t, std::uint32_t> values;
    std::map<std::uint16_t, std::string_view> complex;
    std::size_t data = 6 * count;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t id = Le16(table, 6 * i);
        const std::uint32_t value = Le32(table, 6 * i + 2);
        values[id & 0x3FFF] = value;
        if (id & 0x8000) {
            if (value > table.size() - data)
                return;
            complex[id & 0x3FFF] = table.substr(data, value);
            data += value;
        }
    }
    for (const PictureProperties& picture : kPictures) {
        const auto name = complex.find(picture.name);
        const auto flags = values.find(picture.flags);
        if (name == complex.end() || flags == values.end() ||
            !(flags->second & (kBlipFlagLinkedToFile | kBlipFlagNotSaved)))
            continue;
        std::u16string text;
        for (std::size_t u = 0; u + 1 < name->second.size(); u += 2) {
            const char16_t c = Le16(name->second, u);
            if (c == 0)
                break;
            text.push_back(c);
        }
        names.push_back(std::move(text));
    }
}

} // namespace

std::vector<std::u16string> LinkedPictureNames(std::string_view bytes)
{
    std::vector<std::u16string> names;
    for (std::size_t at = 0; at + 8 <= bytes.size(); ++at)
        if (IsPropertyTableType(Le16(bytes, at + 2)))
            ReadPropertyTable(bytes, at, names);
    return names;
}

} // namespace fill
