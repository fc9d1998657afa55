#pragma once
// The message catalogs compiled into the Windows programs (po/<language>.po, made into .mo
// files at build time), where there is no gettext and no catalog folder to read.
#include <string_view>

namespace messages {

// The bytes of the catalog for `language` ("ru"); empty when there is none.
std::string_view EmbeddedCatalog(std::string_view language);

} // namespace messages
