#include "recipes/lot_sections/lot_sections.h"

#include "runtime/fill_operations.h"
#include "runtime/loop_progress.h"
#include "messages/translation.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace fill::lot_sections {

namespace {

// Where one deliverable's template takes the four sections.
struct SectionTables {
    int heading7;                  // row 1, column 2 takes section "7"'s heading line
    int records7;
    int columns7;
    std::optional<int> records8;   // none: section "8" is read and discarded
    int heading9;
    int records9;
    int records10;
};

// Records are split into seven fields, all cleared first.
constexpr int kFields = 7;

void ValueLines(FillJob& job)
{
    job.Data().ReadValue();                                                                  // 1
    ValueLine(job, {"NameLot", "NameLot2", "NameLot3", "NameLot4"});                         // 2
    ValueLine(job, {"AddressLot", "AddressLot2", "AddressLot3", "AddressLot4", "AddressLot5"}); // 3
    ValueLine(job, {"KadUses", "KadUses2"});                                                 // 4
    ValueLine(job, {"UsesPod"});                                                             // 5
    ValueLine(job, {"KadInName"});                                                           // 6
    ValueLine(job, {"KadInAtestat"});                                                        // 7
    ValueLine(job, {"OGRN"});                                                                // 8
    ValueLine(job, {"KadInAdres"});                                                          // 9
    ValueLine(job, {});                                                                      // 10
    ValueLine(job, {"KadInFIO"});                                                            // 11
    ValueLine(job, {});                                                                      // 12
    ValueLine(job, {"Post"});                                                                // 13
    for (int line = 14; line <= 17; ++line)
        ValueLine(job, {});                                                                  // 14..17
    ValueLine(job, {"AreaLot"});                                                             // 18
    ValueLine(job, {});                                                                      // 19
    ValueLine(job, {"deltaP"});                                                              // 20
}

// A section with a heading line: the line after the header goes whole into the heading cell,
// never tested as a marker; the records follow it.
void HeadedSection(FillJob& job, std::string_view code, int heading_table, int records_table, int columns)
{
    DataFile& data = job.Data();
    data.SeekSection(code);
    TypeIntoCell(job, heading_table, 1, 2, data.Current());
    job.Pump();
    data.ReadCurrent();
    FillRecordRows(job, records_table, columns, kFields);
}

void Section(FillJob& job, std::string_view code, int records_table, int columns)
{
    job.Data().SeekSection(code);
    FillRecordRows(job, records_table, columns, kFields);
}

// Passes over a section's records up to its end marker; an empty line among them is a DataError.
void DiscardedSection(FillJob& job, std::string_view code)
{
    DataFile& data = job.Data();
    data.SeekSection(code);
    LoopProgress lines(data, messages::TrContext("loop over the data file", "discarded record"));
    while (!data.IsEndMarker()) {
        lines.BeginTurn();
        data.ReadCurrent();
    }
}

// Each seek starts with the current line: line 21 for section "7", then the end marker of the
// section before, so a marker such as "#8" ends one section and opens the next.
void Run(FillJob& job, const SectionTables& tables)
{
    ValueLines(job);
    job.Data().ReadCurrent(EndCheck::Apply);                                                 // 21
    HeadedSection(job, "7", tables.heading7, tables.records7, tables.columns7);
    if (tables.records8)
        Section(job, "8", *tables.records8, 3);
    else
        DiscardedSection(job, "8");
    HeadedSection(job, "9", tables.heading9, tables.records9, 7);
    Section(job, "10", tables.records10, 4);
}

Recipe MakeRecipe(std::string_view program, SectionTables tables)
{
    Recipe recipe;
    recipe.program = program;
    recipe.summary = messages::TrNoop("Fills a lot description: its name and address at several bookmarks, a few values and the record "
                                      "sections, two of them with a heading line.");
    recipe.open_form = OpenForm::TwelveArguments;
    recipe.bookmarks = BookmarkVariant::SelectAndType;
    recipe.start = RecipeStart::NothingRead;
    recipe.guard = RecipeGuard::WholeRecipe;
    recipe.field_capacity = kFields;
    recipe.run = [tables](FillJob& job) { Run(job, tables); };
    return recipe;
}

} // namespace

const Recipe kRecipe = MakeRecipe("fill-lot-sections", {.heading7 = 7,
                                                        .records7 = 9,
                                                        .columns7 = 5,
                                                        .records8 = 12,
                                                        .heading9 = 13,
                                                        .records9 = 15,
                                                        .records10 = 18});
const Recipe kShortRecipe = MakeRecipe("fill-lot-sections-short", {.heading7 = 3,
                                                                   .records7 = 5,
                                                                   .columns7 = 6,
                                                                   .records8 = std::nullopt,
                                                                   .heading9 = 7,
                                                                   .records9 = 9,
                                                                   .records10 = 10});

} // namespace fill::lot_sections
