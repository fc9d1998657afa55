#pragma once
// The steps both boundary-plan recipes share: the general-information lines, the record sections
// and the ΔP formula typed in front of a record's last value.
#include "runtime/fill_job.h"

#include <string_view>

namespace fill::plan_text {

// Every record line of the boundary plan is split into a field list of this capacity.
inline constexpr int kFieldCount = 7;

// Lines 1 to 16: fourteen lines after their bookmarks, lines 1 and 12 dropped. Each line is
// taken whole by position, even one beginning with "#"; a short file gives empty text.
void GeneralInformation(FillJob& job);

// Reads one line, then seeks the section's header; the current line is then the section's first
// line. A missing header ends the job at the end of the data; an empty line is a DataError.
void FindSection(FillJob& job, std::string_view code);

// A section of record lines: fields 1..columns of each into the table's last row. An empty
// section leaves the table alone; a missing table throws on the first record.
void RecordSection(FillJob& job, std::string_view code, int table, int columns);

// When a formula section types ΔP after a record.
enum class DeltaP { Always, UnlessDash };

// As RecordSection, with TypeDeltaPFormula in front of each record's last typed field, except,
// with UnlessDash, for a field of exactly "-".
void DeltaPSection(FillJob& job, std::string_view code, int table, int columns, DeltaP when);

// Types ΔP=3.5mₜ√ P (or, for a value beginning with "=2", ΔP=2mₜ√ P* √ (1+k²)/2/k) in front of
// the value just typed into a cell, with Symbol-font Δ and √; the insertion point is left between
// the formula and the value. Any value, an empty one included, chooses a variant.
void TypeDeltaPFormula(FillJob& job, std::string_view value);

} // namespace fill::plan_text
