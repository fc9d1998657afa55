#pragma once
// The guarantee that no data file and no document makes a fill job run forever. A loop that
// reads the data file is steered by the current line (its kind digit, its first character), so
// a turn that took no new current line from the data would be followed by the same turn again,
// for ever: a data file that ends inside a repeated part, or a document whose tables are not
// there so that a part fails before it reads on. Every such loop watches its turns with a
// LoopProgress, which lets a turn follow another only when the one before took a new line of
// the data as the current line, and otherwise ends the recipe with a StalledLoop error.
#include "runtime/data_file.h"
#include "runtime/errors.h"

#include <string>

namespace fill {

class LoopProgress {
public:
    // Watches one loop over `data`; `loop` names it in the error text, in the user's language
    // ("lot", "record").
    LoopProgress(const DataFile& data, std::string loop);

    // Marks the start of a turn that fills `table` (0: none). Throws StalledLoop, naming the
    // line and table of the turn before, when that turn took no new current line from the data;
    // the first turn never throws.
    void BeginTurn(int table = 0);

private:
    const DataFile& data_;
    std::string loop_;
    bool turned_ = false;  // a turn has begun
    int turn_line_ = 0;    // the data's current line when the last turn began
    int turn_table_ = 0;   // the table the last turn filled
};

} // namespace fill
