#pragma once
// A part of a Strict Open XML document rewritten as Word reads it: in Transitional form.
#include "xml/xml.h"

namespace engine {

// Rewrites the part in place: each Strict namespace declared becomes its Transitional
// counterpart, each Strict relationship type its Transitional one, and the value forms Strict
// writes otherwise (lengths with units, percentages, start and end for left and right, the
// conformance mark) are written as Transitional documents write them. Returns whether anything
// changed; a part holding nothing Strict is left as it is.
bool ConvertStrictPart(XmlDocument& part);

} // namespace engine
