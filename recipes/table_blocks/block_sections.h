#pragma once
// What the table-block and row-section recipes share. Their documents have no bookmarks: every
// value goes into a table found by its number, so the recipes keep a running table number that
// each section and each inserted copy moves on by fixed amounts. Sections are kind-numbered and
// each runs under a guard of its own; the kind is read again between sections, outside them.
// Every loop here goes round only after a turn has read a new current line (LoopProgress): a
// loop that would repeat a turn for ever ends the whole recipe with StalledLoop instead, which
// the section guards let pass.
#include "runtime/fill_job.h"
#include "runtime/fill_operations.h"

#include "messages/translation.h"

#include <span>
#include <string_view>
#include <utility>

namespace fill::table_blocks {

// The running table number T (the table the current section fills, or one at a fixed distance
// from it) and the template number S: tables S - 1 and S are the templates of a copied block.
struct TableNumbers {
    int table = 0;
    int template_table = 0;
};

// K := the kind digit of the current line; an empty current line leaves K as it was.
// Throws DataError when the line has no digit after its first character (a lone "#" included).
void ReadKind(FillJob& job);

// Runs section `section` (its kind number) under a guard of its own: a failure inside ends that
// section, reported as one of "section N", and the recipe goes on with its next step.
template <class Body>
void RunSection(FillJob& job, int section, Body&& body)
{
    job.Guard(messages::TrContext("step of the fill", "section {1}", section), std::forward<Body>(body));
}

// Inserts in front of table `next_table` (N) a copy of table `header_template` (H) and then a
// copy of the first two rows of table `rows_template` (R): the copy of H becomes table N, the
// copied rows table N + 1, the old table N becomes N + 2. The copies carry what the templates
// hold at that moment and go through the clipboard. Throws for a missing table.
void InsertBlockCopy(FillJob& job, int header_template, int rows_template, int next_table);

// One block of a repeatable section 1 with two header values, when K = 1: line a into (1, 2)
// and line b into (2, 2) of table T, the records (split with `count`) into columns 1..columns
// of table T + 1 from row 2. Then the kind is read; when it is 1 again the next block is copied
// from tables S - 1 and S in front of table T + 2 and T moves on by 2. Returns whether another
// block follows. Throws on a failure (the caller's section guard ends the section).
bool FillHeaderBlock(FillJob& job, TableNumbers& numbers, int columns, int count);

// Section 1's blocks: FillHeaderBlock while it gives that another block follows. Throws on a
// failure, and StalledLoop should a block read no new current line.
void FillHeaderBlocks(FillJob& job, TableNumbers& numbers, int columns, int count);

// A header-and-rows section, when K = `kind`: T moves on by 2; line a into (2, 2) of table T,
// the four-column records into table T + 1 from row 2 (options as the recipe gives them).
// Throws on a failure.
void FillHeaderAndRowsSection(FillJob& job, TableNumbers& numbers, int kind, CountedRowsOptions options = {});

// The grouped section, when K = 3: S := T; line a into (`line_a_row`, 2) of table T - 2; then
// per group its header line less the first character into (1, 2) of table T - 1 and its
// records into table T from row 2, up to the next "$" group header or the closing "#" line;
// before every further group a copy of tables S - 1 and S goes in front of table T + 1 and T
// moves on by 2. Throws on a failure.
void FillGroupedSection(FillJob& job, TableNumbers& numbers, int line_a_row);

// A section 3 that the document has no tables for, when K = 3: line a, then every line up to
// the next one beginning with "#", read and dropped. Throws DataError on an empty line.
void SkipSection(FillJob& job);

// The value section, when K = 4: line a into (2, 2) of table T + first_move, then the value
// lines into column 3 of the next table, value line i into row rows[i]; T ends on that table.
// The line after the values is read as the current line. Throws on a failure.
void FillValueSection(FillJob& job, TableNumbers& numbers, int first_move, std::span<const int> rows);

// The line less its first character (a whole UTF-8 character); "" for an empty line.
std::string_view WithoutFirstCharacter(std::string_view line);

} // namespace fill::table_blocks
