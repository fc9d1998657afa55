#pragma once
// Packages that are not plain documents: macro-enabled documents and templates, and templates.
// Word saving one as .docx makes it a plain document, without its VBA project; every copy the
// engine writes is a .docx, so it does the same at load, and a filled copy of such a template is
// one Word opens (a .docx holding a macro-enabled or template main part is one Word refuses).
#include "package/package.h"

#include <string>
#include <string_view>

namespace engine {

// Gives a macro-enabled or template main part the document's content type, and drops the VBA
// project with what only it reaches (its data part), the key-map customizations and the
// attached toolbars, with their relationships and content types. A plain document keeps its
// bytes, its key map and toolbars included; only a VBA project beside a plain main part, which
// Word refuses, goes with its data part. Throws LoadError naming `display_name` and the part
// when a part it edits is not well-formed XML.
void MakePlainDocument(Package& package, std::string_view main_part, const std::string& display_name);

} // namespace engine
