#include "recipes/plan_text/plan_text_steps.h"

#include "runtime/fill_operations.h"

#include <string>

namespace fill::plan_text {

namespace {

// Positions in the Windows "Symbol" font.
constexpr int kSymbolDelta = 68;
constexpr int kSymbolRadical = 214;

void SkipLine(FillJob& job) { job.Data().ReadValue(); }

// Takes the insertion point from the end of the value just typed to the start of the cell's
// paragraph. An empty value typed nothing and left the whole cell selected, whose start already is
// that paragraph's start: a paragraph move from there would leave the cell for the one before it,
// so the selection is collapsed to its start instead.
void ToStartOfValue(FillJob& job, std::string_view value)
{
    if (value.empty())
        job.Selection().Collapse(WdCollapse::Start);
    else
        job.Selection().MoveUp(WdUnit::Paragraph, 1, WdExtend::Omitted);
}

} // namespace

void GeneralInformation(FillJob& job)
{
    SkipLine(job);                        // 1
    ValueLine(job, {"ViewWorkText"});     // 2
    ValueLine(job, {"AddressLot"});       // 3
    ValueLine(job, {"KadUses"});          // 4
    ValueLine(job, {"UsesPod"});          // 5
    ValueLine(job, {"KadInName"});        // 6
    ValueLine(job, {"KadInAtestat"});     // 7
    ValueLine(job, {"KadInTel"});         // 8
    ValueLine(job, {"KadInAdres"});       // 9
    ValueLine(job, {"KadInNameS"});       // 10
    ValueLine(job, {"KadInFIO"});         // 11
    SkipLine(job);                        // 12
    ValueLine(job, {"Post"});             // 13
    ValueLine(job, {"KadPla"});           // 14
    ValueLine(job, {"TopPlan"});          // 15
    ValueLine(job, {"CK"});               // 16
}

void FindSection(FillJob& job, std::string_view code)
{
    job.Data().ReadCurrent();
    job.Data().SeekSection(code);
}

void RecordSection(FillJob& job, std::string_view code, int table, int columns)
{
    FindSection(job, code);
    FillRecordRows(job, table, columns, kFieldCount);
}

void DeltaPSection(FillJob& job, std::string_view code, int table, int columns, DeltaP when)
{
    FindSection(job, code);
    FillRecordRows(job, table, columns, kFieldCount, [&job, columns, when](const FieldList& fields) {
        const std::string& value = fields[columns];
        if (when == DeltaP::UnlessDash && value == "-")
            return;
        TypeDeltaPFormula(job, value);
    });
}

void TypeDeltaPFormula(FillJob& job, std::string_view value)
{
    // A leading "=2" marks the value of an elongated lot, whose formula has the ratio k of its sides.
    const bool elongated = value.substr(0, 2) == "=2";
    WordSelection& selection = job.Selection();
    ToStartOfValue(job, value);
    TypeSymbol(job, kSymbolDelta);
    if (elongated) {
        selection.TypeText("P=2m");
        TypeSubscript(job, "t");
        TypeSymbol(job, kSymbolRadical);
        selection.TypeText(" P* ");
        TypeSymbol(job, kSymbolRadical);
        selection.TypeText(" (");
        selection.TypeText("1+k");
        TypeSuperscript(job, "2");
        selection.TypeText(")/2/k  ");
    } else {
        selection.TypeText("P=3.5m");
        TypeSubscript(job, "t");
        TypeSymbol(job, kSymbolRadical);
        selection.TypeText(" P ");
    }
}

} // namespace fill::plan_text
