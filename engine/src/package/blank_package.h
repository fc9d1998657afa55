#pragma once
// A minimal word-processing package built in memory around a body.
#include "package/package.h"

#include <string_view>

namespace engine {

// A package whose main part's body holds `body_xml` then a w:sectPr; the XML is not checked.
Package BlankPackage(std::string_view body_xml);

} // namespace engine
