#pragma once
// What went where: the values of a fill that found no place in the document (their bookmark is
// not in it), as lines for --report, and the one-line summaries.
#include "runtime/fill_job.h"

#include <string>

namespace fill {

// The longest a value is shown in a report line, in characters; a longer one is cut and ends in "…".
inline constexpr int kShownValueCharacters = 60;

// One report line (no line end): "lot.txt:12: no bookmark KadInFIO for "Иванов И. И."", the
// value cut to kShownValueCharacters and its control characters escaped.
std::string UnplacedLine(const UnplacedValue& value);

// --report's lines after the paths: one per value without a place, then the summary of values
// written and without a place; every line ends in "\n". A run without values gives the summary alone.
std::string FillReport(const TForm1& form);

// The line for a run without --report in which some value found no place, naming how many and
// the option that lists them (no line end); "" when every value found its place.
std::string UnplacedNote(const TForm1& form);

} // namespace fill
