#pragma once
// What the repeated-block recipes share. The template holds one block of three tables: the
// title table 2, the record table 3 (a header row and one empty record row) and the two-value
// table 4, the document's last table. Every further group gets a copy of the block appended at
// the end of the document, so group g (counted from 0) fills tables 2 + 3g, 3 + 3g and 4 + 3g.
#include "runtime/fill_job.h"
#include "runtime/fill_operations.h"

namespace fill::repeated_blocks {

inline constexpr int kFirstRecordRow = 2;

// The title table of block g (counted from 0): 2 for the template's block.
constexpr int TitleTableOfBlock(int block) { return 2 + 3 * block; }

// The cells of a block that a group writes: the copy step empties them in every new copy.
struct GroupCells {
    int title_column = 0;        // the title's cell (1, title_column) of the title table; 0: none
    int record_columns = 0;      // columns 1..record_columns of the record table's first record row
    bool record_guard = false;   // a missing record cell skips only the rest of that row
};

// The copy step: appends a copy of the title table, of the record table's header and first
// record row and of the two-value table (`value_extent`) at the end of the document, as block
// `block`, then empties the copied cells that `cells` names and the two values. Throws for a
// missing table or cell (a missing record cell only without the record guard).
void AppendBlockCopy(FillJob& job, int block, BlockExtent value_extent, const GroupCells& cells);

} // namespace fill::repeated_blocks
