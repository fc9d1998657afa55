#pragma once
// The text of a legacy template as LibreOffice's import reads it, for looking for references in
// it: a Word 97-2003 document's characters in the order its piece table gives them, and a rich
// text file's characters with its control words taken out. Field instructions are text too, so
// a link cannot hide from a search by being split across pieces, groups or escapes.
#include "runtime/office/compound_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace fill {

// Every character of the document, main text, notes, headers and field instructions alike;
// throws CompoundFileError when it has no Word 97-2003 document stream, is encrypted, or its
// piece table does not hold together.
std::u16string Word97Text(const std::vector<CompoundStream>& streams);

// The characters of a rich text file, read twice: once as a reader that takes \u characters
// and skips their stand-ins, once taking the stand-ins; empty strings for empty input.
std::vector<std::u16string> RtfTextReadings(std::string_view rtf);

} // namespace fill
