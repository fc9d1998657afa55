#pragma once
// Checks on a package's entries that loading makes before any work, so that a package the
// engine could not write back, or whose XML it would change, is refused at once.
#include <string>
#include <string_view>

namespace engine {

// What makes an entry name unusable.
enum class EntryNameFault {
    None,
    Empty,
    NotUtf8,           // could be loaded but never written back
    ControlCharacter,  // likewise: libzip writes no name holding one
    EscapesPackage,  // an absolute name, a drive or a ".." step (with either slash)
};

// The first fault of an entry name, None when it is fine: no entry may name a file outside the
// package, nor one that could not be written back.
EntryNameFault EntryNameProblem(std::string_view name);

// True when `name` ends in .xml or .rels (any case): the parts read as XML.
bool IsXmlEntry(std::string_view name);

// True when XML text declares a document type before its root element. Packages must not
// hold one, and the engine neither expands nor keeps entities, so such a part is refused.
// Text in UTF-16 is checked as well; text that is not XML at all gives false.
bool DeclaresDocumentType(std::string_view xml);

} // namespace engine
