#pragma once
// The engine's table and bookmark operations run over a whole document, as a filling program
// would run them on a template it did not expect.
#include <engine/document.h>

#include <string>
#include <vector>

namespace corpus_testing {

// For every table: copies it whole and pastes it at the end of the document, copies its first
// two rows and pastes them below it, types into every cell of its first row and inserts a row
// below its last row; for every bookmark: inserts text after it and types over it. An operation
// that throws is reported and the rest still run; empty when every operation went through.
std::vector<std::string> EditEveryTableAndBookmark(engine::Document& document);

} // namespace corpus_testing
