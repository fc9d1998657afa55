// fill-refined-lots. The data file is a series of lots, each laid out as fill-plain-blocks'
// sections with twelve values in section 4:
//   #1  line a, line b, 8-field records     tables T, T + 1; may repeat within a lot
//   #2  line a, 4-field records             tables T + 2, T + 3
//   #3  any lines                           read and dropped
//   #4  line a, twelve values, one more     tables T + 2 (line a) and T + 3 (values, column 3,
//       line                                rows 2 to 13), T being section 2's header table
// The line after a lot's values decides: "#1" starts the next lot, anything else ends the job.
// The target holds table 1 and the first lot's eight tables; for every further lot the whole
// lot template document, open in a second Word, is pasted at the end, and the lot starts three
// tables past the previous lot's value table.
// A lot that read no new current line (the data ends inside its section 1, or the document has
// not the lot's tables, so that section 1 fails at its first cell) would be followed by the
// same lot again for ever, each time with one more copy of the lot template: the lots loop
// ends the recipe instead, before that copy, with the lots filled so far kept.
#include "recipes/table_blocks/block_sections.h"
#include "recipes/table_blocks/table_blocks.h"

#include "runtime/loop_progress.h"
#include "messages/translation.h"

namespace fill::table_blocks {

namespace {

// Value line i of section 4 goes into row i + 1 of column 3.
constexpr int kValueRows[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// Brings the target's Word to the front before each block.
void LotHead(FillJob& job)
{
    job.Word().ShowMe();
    job.Word().Activate();
}

// Section 1 of a lot: its blocks, each under the section's guard, the lot head before each.
void FillLotBlocks(FillJob& job, TableNumbers& numbers)
{
    LoopProgress blocks(job.Data(), messages::TrContext("loop over the data file", "section 1 block"));
    bool another_block = true;
    while (another_block) {
        blocks.BeginTurn(numbers.table);
        LotHead(job);
        another_block = false;
        RunSection(job, 1, [&] { another_block = FillHeaderBlock(job, numbers, 8, 8); });
    }
}

// Appends the whole lot template document at the end of the target: two paragraph marks typed
// at the end, the lot template's whole story copied in the second Word and pasted in the first.
// Throws when either Word fails (the lot template closed meanwhile, for one).
void AppendLotTemplate(FillJob& job)
{
    WordSelection& target = job.Selection();
    target.MoveEnd(WdUnit::Story, 1);
    target.MoveDown(WdUnit::Line, 1, WdExtend::Omitted);
    target.TypeText("\r");
    target.TypeText("\r");

    WordApplication& lot_word = job.SecondWord();
    lot_word.Activate();
    WordSelection& lot_template = lot_word.Selection();
    lot_template.WholeStory();
    lot_template.Copy();
    lot_template.MoveDown(WdUnit::Line, 1, WdExtend::Omitted);

    job.Word().Activate();
    job.Selection().PasteAndFormat(wdPasteDefault);
}

void Run(FillJob& job)
{
    TableNumbers numbers{.table = 2};
    LoopProgress lots(job.Data(), messages::TrContext("loop over the data file", "lot"));
    lots.BeginTurn(numbers.table);
    for (;;) {
        // Every lot's block copies are taken from that lot's own first block (tables T and
        // T + 1 at its start), as the first lot's are. Taking the table number current when
        // section 3 is read instead would copy section 2's tables as a block.
        numbers.template_table = numbers.table + 1;
        FillLotBlocks(job, numbers);
        RunSection(job, 2, [&] { FillHeaderAndRowsSection(job, numbers, 2); });
        ReadKind(job);
        numbers.table += 1;
        RunSection(job, 3, [&] { SkipSection(job); });
        ReadKind(job);
        RunSection(job, 4, [&] { FillValueSection(job, numbers, 1, kValueRows); });
        // Between lots, outside every guard: a failure here escapes the job.
        ReadKind(job);
        if (job.kind != 1)
            break;
        numbers.table += 3;
        // The next lot's turn begins before its copy of the lot template: a lot that read no
        // new line ends the recipe here, and no copy is pasted for a lot that would repeat it.
        lots.BeginTurn(numbers.table);
        AppendLotTemplate(job);
    }
    // The lot template's Word stays open with it.
    job.SecondWord().Disconnect();
}

} // namespace

const Recipe kRefinedLots{
    .program = "fill-refined-lots",
    .summary = messages::TrNoop("Fills the lots being refined in a cadastral plan of territory, appending a copy of the lot template document for every further lot."),
    .open_form = OpenForm::FifteenArguments,
    .bookmarks = BookmarkVariant::InsertAfter,
    .start = RecipeStart::KindDigitRead,
    .guard = RecipeGuard::PerSection,
    .field_capacity = 13,
    .run = Run,
    .second_document = kLotTemplateDocument,
};

} // namespace fill::table_blocks
