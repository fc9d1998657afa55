#pragma once
// The two readers behind ParseInto, each open to tests that check one against the other.
#include "xml/xml_tree.h"

#include <string>
#include <string_view>

namespace engine {

// Appends the nodes of XML text in the form Word writes (UTF-8, no document type) to `parent`,
// read straight from the text. False, with nothing appended, for any other text, well-formed or
// not: that is for expat to read or refuse.
bool ScanInto(Node parent, std::string_view text);

// ScanInto for text read only this once: the pages of `text` it has read past are given back to
// the system as it goes, for the tree it builds to reuse instead of fresh ones. Whatever the
// outcome, `text` no longer holds what it held (stretches of it read as zeros).
bool ScanIntoReleasing(Node parent, std::string& text);

// ParseInto by expat alone.
ParseResult ReadWithExpat(Node parent, std::string_view text);

// Removes the children of `parent` after `before_last` (all of them when it is null): what a
// reader appended before it gave up.
void RemoveChildrenAfter(Node parent, Node before_last);

} // namespace engine
