#pragma once
// Little-endian fields of the binary forms a legacy template comes in (a compound file, a Word
// 97-2003 document's streams, its drawings).
#include "runtime/office/compound_file.h"

#include <cstdint>
#include <string_view>

namespace fill {

// The 16-bit field at `at`; throws CompoundFileError when it lies past the end of the bytes.
inline std::uint16_t Le16(std::string_view bytes, std::size_t at)
{
    if (at > bytes.size() || bytes.size() - at < 2)
        throw CompoundFileError("a field lies past the end of its stream");
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

// The 32-bit field at `at`; throws CompoundFileError when it lies past the end of the bytes.
inline std::uint32_t Le32(std::string_view bytes, std::size_t at)
{
    if (at > bytes.size() || bytes.size() - at < 4)
        throw CompoundFileError("a field lies past the end of its stream");
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

} // namespace fill
