#pragma once
// What in a legacy template could make LibreOffice reach another computer while it converts it,
// where nothing but its profile keeps it off the network: the profile sends http, https and ftp
// to a proxy that is not there, so what is left are UNC paths (\\server\share), network paths
// (//server/share), file URLs that name a host, and URLs of any other scheme. They are looked
// for in the text LibreOffice's import reads (which holds the field instructions, split into
// pieces or escaped as they may be), in the names of linked pictures, and, more strictly, in the
// data of objects linked to a file, read as 8-bit and as UTF-16 characters. Paths a document
// keeps only as notes (the printer, the attached template, where it was saved, where a picture
// it holds came from) are left alone.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fill {

// The outside references in a Word 97-2003 compound file or a rich text file, each as it is
// written (at most 100 characters), without repeats; none for a file of neither form. Throws
// CompoundFileError when a compound file cannot be read to its end, so that it cannot be checked.
std::vector<std::string> OutsideReferences(std::string_view legacy_file);

// Before LibreOffice converts a legacy template from outside: where this system cannot run
// LibreOffice without a network, throws ConversionError naming the template when it holds an
// outside reference or cannot be looked into; does nothing where LibreOffice runs offline.
void RefuseOutsideReferences(const std::filesystem::path& legacy);

} // namespace fill
