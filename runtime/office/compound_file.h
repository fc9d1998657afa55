#pragma once
// Reading the streams of an OLE compound file (the container of a Word 97-2003 document), for
// looking into a legacy template before LibreOffice reads it. Every count and sector number is
// checked against the file's bytes, and chains that loop or run off the file are refused.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fill {

// The bytes are not a compound file this reader can follow to the end.
class CompoundFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CompoundStream {
    std::u16string name;  // its own name, without the storages it is in
    bool top_level = false;  // a child of the root storage, as a reader looks streams up by name
    std::string bytes;
};

// Whether the bytes begin with a compound file's signature; false for fewer than eight.
bool IsCompoundFile(std::string_view bytes);

// Every stream the file's directory holds, those no storage reaches included; throws
// CompoundFileError when the header, a chain or the directory does not hold together.
std::vector<CompoundStream> ReadCompoundStreams(std::string_view file);

// The stream of that name among the root storage's children; nullptr when there is none.
const CompoundStream* FindTopLevelStream(const std::vector<CompoundStream>& streams, std::u16string_view name);

} // namespace fill
