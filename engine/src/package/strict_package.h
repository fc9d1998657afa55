#pragma once
// Strict Open XML packages, which Word converts to Transitional as it opens them: the engine
// does the same at load, so that every layer above sees a Transitional document.
#include "package/package.h"

#include <string>
#include <string_view>

namespace engine {

// Whether the package was saved as Strict Open XML: its main part is reached by the Strict
// officeDocument relationship, or its root element is in Strict's WordprocessingML namespace.
// Reads only the package relationships and the main part's root tag; false without them.
bool IsStrictPackage(const Package& package, std::string_view main_part);

// Rewrites every XML part of the package (".xml" and ".rels" entries) in Transitional form
// (xml/strict_conversion.h); parts holding nothing Strict keep their bytes. Throws LoadError
// naming `display_name` and the part when a part is not well-formed XML or nests too deep.
void ConvertStrictPackage(Package& package, const std::string& display_name);

} // namespace engine
