#include "recipes/lot_area/lot_area.h"

#include "runtime/fill_operations.h"
#include "runtime/loop_progress.h"
#include "messages/translation.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace fill::lot_area {

namespace {

constexpr int kRecordTable = 6;

void ValueLines(FillJob& job)
{
    job.Data().ReadValue();                                   // 1
    ValueLine(job, {"AddressLot"});                           // 2
    ValueLine(job, {"KadUses"});                              // 3
    ValueLine(job, {"UsesPod"});                              // 4
    ValueLine(job, {"KadInName"});                            // 5
    ValueLine(job, {"KadInAtestat"});                         // 6
    ValueLine(job, {"KadInTel"});                             // 7
    ValueLine(job, {"KadInAdres"});                           // 8
    ValueLine(job, {"KadInNameS"});                           // 9
    ValueLine(job, {"KadInFIO"});                             // 10
    ValueLine(job, {});                                       // 11
    ValueLine(job, {"Post"});                                 // 12
    ValueLine(job, {"KadPla"});                               // 13
    ValueLine(job, {"TopPlan"});                              // 14
    ValueLine(job, {"CK"});                                   // 15
    ValueLine(job, {});                                       // 16
    ValueLine(job, {"AreaLot", "AreaLot2", "AreaLot_"});      // 17
    ValueLine(job, {"Mp", "Mp_"});                            // 18
    ValueLine(job, {"deltaP"});                               // 19
}

// Reads on after the value lines to the header of section "7", a line "#" whose kind digit is 7.
// The end of the data ends the job; an empty line, or a "#" line without a kind digit, is a
// DataError; other lines, other headers included, are passed over.
void SeekSectionSeven(FillJob& job)
{
    DataFile& data = job.Data();
    LoopProgress seek(data, messages::TrContext("loop over the data file", "section 7 seek"));
    for (;;) {
        seek.BeginTurn();
        if (data.AtEnd())
            throw EndOfDataReached{};
        data.ReadCurrent();
        if (data.IsEndMarker() && data.KindDigit() == 7)
            return;
    }
}

// Section "7"'s records from row 2 of table 6, under a guard of their own: a failing Word call or
// an empty line ends this step only, and the formula row is still written. The end of the data
// still ends the job.
void SectionSevenRecords(FillJob& job)
{
    CountedRowsOptions options;
    options.end_of_data_check = true;
    job.Guard(messages::TrContext("step of the fill", "section 7 records"), [&] {
        job.Data().ReadCurrent();
        FillCountedRows(job, kRecordTable, 2, 3, 7, options);
    });
}

// The formula line's three fields, or nothing when the line is an end marker (the job ends).
// An empty formula line is a DataError.
bool ReadFormulaLine(FillJob& job)
{
    DataFile& data = job.Data();
    data.ReadValue(EndCheck::Apply);
    data.ReadCurrent(EndCheck::Apply);
    if (data.IsEndMarker())
        return false;
    SplitFields(data.Current(), 3, job.Fields());
    return true;
}

// The formula row, by Word's own moves from bookmark "Mp": to the end of its line, one character
// right, a row inserted there, collapsed to its start. Word inserts the row above the row that
// holds the bookmark, whether the bookmark stands in the row's last cell (the move right stops at
// the end-of-row mark) or in a middle cell (it goes to the next cell): the template puts "Mp" in
// the row below the place where the formula row belongs. The three cells get f1, f2, and
// "M" with a subscript "t", " = " and f3. A missing "Mp" makes the selection fail and ends the job.
void FormulaRow(FillJob& job)
{
    const FieldList& fields = job.Fields();
    WordSelection& selection = job.Selection();
    job.Document().BookmarkSelect("Mp");
    job.Pump();
    selection.EndKey(WdUnit::Line);
    job.Pump();
    job.Pump();
    selection.MoveRight(WdUnit::Character, 1, WdExtend::Omitted);
    job.Pump();
    selection.InsertRows(1);
    selection.Collapse(WdCollapse::Start);
    selection.TypeText(fields[1]);
    job.Pump();
    selection.MoveRight(WdUnit::Character, 1, WdExtend::Omitted);
    selection.TypeText(fields[2]);
    job.Pump();
    selection.MoveRight(WdUnit::Character, 1, WdExtend::Omitted);
    job.Pump();
    selection.TypeText("M");
    job.Pump();
    // TypeSubscript("t"), with a pump after each of its calls.
    selection.SetFontSubscript(1);
    job.Pump();
    selection.TypeText("t");
    job.Pump();
    selection.SetFontSubscript(0);
    job.Pump();
    selection.TypeText(" = ");
    job.Pump();
    selection.TypeText(fields[3]);
}

void Run(FillJob& job)
{
    ValueLines(job);
    SeekSectionSeven(job);
    SectionSevenRecords(job);
    if (ReadFormulaLine(job))
        FormulaRow(job);
}

Recipe MakeRecipe()
{
    Recipe recipe;
    recipe.program = "fill-area-accuracy";
    recipe.summary = messages::TrNoop("Fills a lot-area statement: the area and accuracy values, the record table and the formula row.");
    recipe.open_form = OpenForm::TwelveArguments;
    recipe.bookmarks = BookmarkVariant::InsertAfter;
    recipe.start = RecipeStart::NothingRead;
    recipe.guard = RecipeGuard::WholeRecipe;
    recipe.field_capacity = 7;
    recipe.run = Run;
    return recipe;
}

} // namespace

const Recipe kRecipe = MakeRecipe();

} // namespace fill::lot_area
