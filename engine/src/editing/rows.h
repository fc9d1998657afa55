#pragma once
// Inserting table rows next to the selection's row.
#include "model/document_impl.h"

namespace engine {

// Inserts `count` rows below the selection's (last) row or above its (first) row, each copying
// that row's structure and formatting without its text; they end up selected. Throws Error
// naming `call` when the selection is not in a table or count is not positive.
void InsertRows(DocumentImpl& document, bool below, int count, const char* call);

} // namespace engine
