#pragma once
// The pictures an Office drawing (the shapes of a Word 97-2003 document) links to instead of
// holding: the names of its property tables' pictures, fills and line fills whose flags say
// the picture is linked to its file or not kept in the document. A picture inserted from a
// file keeps that file's name too, as a note, which no reader fetches: such names are left out.
#include <string>
#include <string_view>
#include <vector>

namespace fill {

// The linked names in every drawing property table found anywhere in the bytes (looked for by
// their record headers, so that no drawing structure need hold together); none when there are
// none or the bytes are no drawing.
std::vector<std::u16string> LinkedPictureNames(std::string_view bytes);

} // namespace fill
