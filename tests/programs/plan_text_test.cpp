// fill-plan-text and fill-plan-text-short on boundary-plan templates built in code, and on the
// shipped examples.
#include "recipes/plan_text/plan_text.h"
#include "support/body_xml.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

using Row = std::vector<std::string>;
using Table = std::vector<Row>;
using Lines = std::vector<std::string>;

// The Symbol-font characters as the engine reads a cell's text back.
const std::string kDelta = "\uF044";
// The same two characters turn up in kRunsB and kRunsA as "Symbol:F044" and "Symbol:F0D6", where
// the runs are compared instead of the joined text.
const std::string kRadical = "\uF0D6";
// The formulas' text in front of a value: ΔP=3.5mₜ√ P and ΔP=2mₜ√ P* √ (1+k²)/2/k.
const std::string kFormulaB = kDelta + "P=3.5mt" + kRadical + " P ";
// Joined text loses the formatting, so the subscript t and the superscript 2 appear as plain
// characters: "mt" and "1+k2". The two blanks at the end belong to the formula and come before the
// value.
const std::string kFormulaA = kDelta + "P=2mt" + kRadical + " P* " + kRadical + " (1+k2)/2/k  ";

// The order matters: GeneralExpected pairs these names by index with the data lines that fill
// them.
const char* const kGeneralBookmarks[] = {"ViewWorkText", "AddressLot", "KadUses",   "UsesPod",  "KadInName",
                                         "KadInAtestat", "KadInTel",   "KadInAdres", "KadInNameS", "KadInFIO",
                                         "Post",         "KadPla",     "TopPlan",   "CK"};
// These paragraphs come after the tables in the fixture and are filled from the last part of the
// data: the first from the preamble line of section 36, the other two from the lines that follow
// it.
const char* const kClosingBookmarks[] = {"KadNumberLotExist", "AddressLotExist", "Conclusion"};

// Columns each record table receives; the fixture gives every one a column more.
const std::map<int, int> kRecordColumns = {{3, 3},  {5, 3},  {6, 3},  {7, 4},  {8, 4},  {9, 5},
                                           {36, 3}, {12, 5}, {14, 4}, {17, 4}, {21, 4}, {24, 7},
                                           {26, 4}, {29, 5}, {33, 5}, {35, 3}};
// The cell of each table that receives a preamble line.
const std::map<int, std::pair<int, int>> kPreambleCells = {
    {11, {1, 2}}, {13, {2, 2}}, {15, {2, 2}}, {16, {1, 2}}, {18, {2, 2}}, {20, {2, 2}}, {23, {1, 2}},
    {25, {2, 2}}, {27, {2, 2}}, {28, {1, 2}}, {30, {2, 2}}, {32, {2, 2}}, {34, {2, 2}}};
// Rows of the two block tables: a header row and one row per block line.
const std::map<int, int> kBlockRows = {{19, 8}, {31, 7}};

// The fixture's tables: every cell labelled "T<table>.<row>.<column>" except those the recipe
// types into, which are empty: a record table's last row, a preamble cell, a block column.
std::vector<Table> TemplateTables(int count = 36)
{
    // A smaller count cuts tables off the end. The tests use this to run a recipe against 35 or 9
    // tables.
    std::vector<Table> tables;
    for (int t = 1; t <= count; ++t) {
        // The default of one row and two columns applies to tables that are in none of the three
        // maps, such as 1, 2 and 22. They are fully labelled, so a stray write into one would be
        // noticed.
        int rows = 1, columns = 2;
        if (kRecordColumns.count(t))
            rows = 2, columns = kRecordColumns.at(t) + 1;
        else if (kPreambleCells.count(t))
            rows = 2;
        else if (kBlockRows.count(t))
            rows = kBlockRows.at(t), columns = 3;
        Table table;
        for (int r = 1; r <= rows; ++r) {
            Row row;
            for (int c = 1; c <= columns; ++c) {
                // Three ways for a cell to start empty: it lies in the last row of a record table,
                // it is the preamble cell, or it is in column 3 of a block table below the header.
                // Any other cell is labelled, for example "T8.1.4" in the header of table 8, so an
                // unwanted change shows in the comparison.
                const bool typed = (kRecordColumns.count(t) && r == rows) ||
                                   (kPreambleCells.count(t) && kPreambleCells.at(t) == std::make_pair(r, c)) ||
                                   (kBlockRows.count(t) && r > 1 && c == 3);
                row.push_back(typed ? "" : "T" + std::to_string(t) + "." + std::to_string(r) + "." + std::to_string(c));
            }
            table.push_back(row);
        }
        tables.push_back(table);
    }
    return tables;
}

// A body with one labelled paragraph per bookmark ("Name: "), except the absent ones, and the
// tables, each after a caption.
std::string TemplateBody(const std::vector<Table>& tables, const std::set<std::string>& absent = {})
{
    std::string body;
    // One counter serves both bookmark groups, so ids stay unique even when absent names are left
    // out.
    int id = 0;
    for (const char* name : kGeneralBookmarks)
        if (!absent.count(name))
            body += BookmarkPara(std::string(name) + ": ", name, ++id);
    // The caption paragraph keeps neighbouring tables apart in the body. Captions count from 1, as
    // the table numbers in the tests do.
    for (std::size_t t = 0; t < tables.size(); ++t)
        body += Para("Таблица " + std::to_string(t + 1)) + TableXml(tables[t]);
    for (const char* name : kClosingBookmarks)
        if (!absent.count(name))
            body += BookmarkPara(std::string(name) + ": ", name, ++id);
    return body + Para();
}


// Records typed into a record table: the first takes its last row, each further one a row below,
// every row as wide as the table.
void ExpectRecords(std::vector<Table>& tables, int table, const std::vector<Row>& records)
{
    Table& rows = tables.at(table - 1);
    // The width has to be read before the blank row is removed, because that row supplies it.
    const std::size_t width = rows.back().size();
    // The first record takes the place of the blank row, so a table with two rows and three
    // records ends with four. Call this with at least one record: an empty list would drop the row
    // that an untouched table keeps.
    rows.pop_back();
    for (Row record : records) {
        // Pads a short record with empty cells up to the table's width. Three fields for table 3
        // become four cells, the last one empty. The record is a copy, so the caller's list stays
        // as it was.
        record.resize(width);
        rows.push_back(record);
    }
}

void ExpectCell(std::vector<Table>& tables, int table, int row, int column, const std::string& text)
{
    // Table, row and column count from 1. The use of at() turns a position outside the fixture
    // into an exception.
    tables.at(table - 1).at(row - 1).at(column - 1) = text;
}

// Block lines as they end up in column 3 of a block table.
void ExpectBlock(std::vector<Table>& tables, int table, const Lines& block)
{
    // The first line goes to row 2, under the header. The seventh line of a block for table 19 has
    // k = 6 and lands in row 8, the last one.
    for (std::size_t k = 0; k < block.size(); ++k)
        ExpectCell(tables, table, static_cast<int>(k) + 2, 3, block[k]);
}

// The data file in Windows-1251 with CRLF line ends.
std::string DataBytes(const Lines& lines)
{
    // The lines are joined as UTF-8 and converted once at the end. Each line gets its line end,
    // the last one included.
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return Cp1251(text);
}

Lines Joined(std::initializer_list<Lines> parts)
{
    // Appends the parts in the given order without adding separators, so end markers have to be
    // among the parts.
    Lines all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// ---------------------------------------------------------------------------------------------
// The main path: a realistic file with every section, several records in each.

const Lines kGeneral = {
    "служебная строка 1",
    "Уточнение местоположения границ земельного участка",
    "Московская обл., г. Одинцово, ул. Луговая, д. 12",
    "Для индивидуального жилищного строительства",
    "#4 Земли населенных пунктов",
    "ООО «Геодезия и кадастр»",
    "50-11-123",
    "+7 (495) 123-45-67",
    "143000, г. Одинцово, ул. Маршала Жукова, д. 5",
    "ООО «ГиК»",
    "Петров Сергей Иванович",
    "служебная строка 12",
    "Кадастровый инженер",
    "КПТ от 12.02.2024 № 99/2024/123456",
    "Ортофотоплан М 1:2000, 2019 г.",
    "МСК-50",
};

// What the fourteen bookmarks receive from kGeneral.
std::map<std::string, std::string> GeneralExpected()
{
    std::map<std::string, std::string> expected;
    const int lines[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16};
    for (std::size_t k = 0; k < std::size(lines); ++k)
        expected[kGeneralBookmarks[k]] = kGeneral[static_cast<std::size_t>(lines[k] - 1)];
    return expected;
}

// The sections without preamble lines, in the order in which the recipe seeks them. Among the
// records are one with a surplus field, one that is a field short and one whose last field is
// empty, so the main path meets uneven records too.
const Lines kRecordSectionLines = {
    "#4 Метод определения координат",
    "1;:ЗУ1;Метод спутниковых геодезических измерений",
    "2;:ЗУ2;Аналитический метод;лишнее поле",
    "#",
    "#5",
    "1;:ЗУ1;Mt=0,10",
    "2;:ЗУ2",
    "#",
    "#6",
    "1;:ЗУ1;1200;=3,5*0,10*34,64=±12",
    "2;:ЗУ2;800;=2*0,10*28,28*1,21=±7",
    "3;:ЗУ3;500;",
    "#",
    "#7",
    "1;:ЗУ1;н1-н4;Метод спутниковых геодезических измерений",
    "2;:ЗУ2;н5-н9;Аналитический метод",
    "#",
    "#8",
    "1;:ЗУ1;:ЗУ1/чзу1;150;=3,5*0,10*12,25=±4",
    "2;:ЗУ1;:ЗУ1/чзу2;40;-",
    "3;:ЗУ2;:ЗУ2/чзу1;60;=2*0,10*7,75*1,10=±2",
    "#",
    "#9",
    "1;Межевой план;1",
    "2;Акт согласования;2",
    "#",
    "#10",
    "1;Кадастровый план территории;от 12.02.2024 № 99/2024/123456",
    "2;Выписка из ЕГРН;от 01.03.2024 № КУВИ-001/2024-39578456",
    "3;Договор подряда;от 10.01.2024 № 7",
    "#",
};

// Section numbers and table numbers differ: sections 4 to 10 fill tables 5, 6, 8, 7, 9, 36 and 3
// in that order. The calls below follow the sections. The short variant differs in two ways,
// having no formula in section 6 and no section 9.
void ExpectRecordSections(std::vector<Table>& tables, bool short_variant)
{
    ExpectRecords(tables, 5, {{"1", ":ЗУ1", "Метод спутниковых геодезических измерений"},
                              {"2", ":ЗУ2", "Аналитический метод"}});
    ExpectRecords(tables, 6, {{"1", ":ЗУ1", "Mt=0,10"}, {"2", ":ЗУ2", ""}});
    const std::string formula_6 = short_variant ? "" : kFormulaB;
    const std::string formula_6a = short_variant ? "" : kFormulaA;
    // The start of the value picks the formula. "=2*0,10..." gets the longer one and
    // "=3,5*0,10..." the shorter, and an empty value gets the shorter one with nothing after it.
    ExpectRecords(tables, 8, {{"1", ":ЗУ1", "1200", formula_6 + "=3,5*0,10*34,64=±12"},
                              {"2", ":ЗУ2", "800", formula_6a + "=2*0,10*28,28*1,21=±7"},
                              {"3", ":ЗУ3", "500", formula_6}});
    ExpectRecords(tables, 7, {{"1", ":ЗУ1", "н1-н4", "Метод спутниковых геодезических измерений"},
                              {"2", ":ЗУ2", "н5-н9", "Аналитический метод"}});
    // Section 8 has its formulas in both variants. A value that is exactly "-" gets none.
    ExpectRecords(tables, 9, {{"1", ":ЗУ1", ":ЗУ1/чзу1", "150", kFormulaB + "=3,5*0,10*12,25=±4"},
                              {"2", ":ЗУ1", ":ЗУ1/чзу2", "40", "-"},
                              {"3", ":ЗУ2", ":ЗУ2/чзу1", "60", kFormulaA + "=2*0,10*7,75*1,10=±2"}});
    // For the short variant table 36 keeps the blank row it has in the template, so the comparison
    // also proves that nothing was typed there.
    if (!short_variant)
        ExpectRecords(tables, 36, {{"1", "Межевой план", "1"}, {"2", "Акт согласования", "2"}});
    ExpectRecords(tables, 3, {{"1", "Кадастровый план территории", "от 12.02.2024 № 99/2024/123456"},
                              {"2", "Выписка из ЕГРН", "от 01.03.2024 № КУВИ-001/2024-39578456"},
                              {"3", "Договор подряда", "от 10.01.2024 № 7"}});
}

// The first of two blocks in section 14. Both are typed into the same cells of table 19, so
// nothing of this one is expected to remain.
const Lines kBlock14a = {"Московская обл., г. Одинцово", "Земли населенных пунктов", "Для ИЖС", "1200 ± 12",
                         "400; 1500", "50:20:0030405:10", "-"};
// Block lines after the first are taken by position, even one beginning with "#" or an empty one.
const Lines kBlock14b = {"Московская обл., д. Ивановка", "Земли сельскохозяйственного назначения", "Для ведения ЛПХ",
                         "800 ± 10", "-", "#", "Доступ через :ЗУ1"};
// Six lines for table 31, the fourth of them empty. In a record section an empty line would end
// the recipe, but here it is taken by position and leaves its cell blank.
const Lines kBlock34 = {"1190", "1200 ± 12", "10", "", "Московская обл., г. Одинцово, ул. Луговая, д. 12", "-"};

// The sections whose header is followed by a preamble line, two of them in sections 13 and 33.
// After the end marker of section 36 come the address, the conclusion and one further line that
// must not be used. The first record of section 31 has eight fields, one more than table 24
// receives.
const Lines kCellSectionLines = Joined({
    {"#11", ":ЗУ1", "н1;472315.42;2186904.17;0.10;Металлический штырь", "н2;472338.05;2186951.63;0.10;-",
     "н3;472313.91;2186962.88", "#"},
    {"#12", ":ЗУ1", "н1;н2;52.47;По забору", "н2;н3;26.61;По меже", "#"},
    {"#13 части", ":ЗУ1", ":ЗУ1/чзу1", "1;472320.00;2186910.00;0.10", "2;472325.00;2186915.00;0.10", "#"},
    Joined({{"#14", ":ЗУ1"}, kBlock14a, kBlock14b, {"#"}}),
    {"#15", ":ЗУ1", "1;:ЗУ1/чзу1;150 ± 4;Охранная зона ЛЭП", "2;:ЗУ1/чзу2;40 ± 2;Сервитут прохода", "#"},
    {"#31", "50:20:0030405:123", "1;472315.42;2186904.17;472315.40;2186904.20;0.10;Штырь;лишнее",
     "2;472338.05;2186951.63;472338.00;2186951.60;0.10;Столб", "#"},
    {"#32", "50:20:0030405:123", "1;2;52.47;По забору", "#"},
    {"#33", "50:20:0030405:123", "50:20:0030405:123/1", "1;472320.00;2186910.00;0.10;Штырь", "#"},
    Joined({{"#34", "50:20:0030405:123"}, kBlock34, {"#"}}),
    {"#35", "50:20:0030405:123", "1;50:20:0030405:123/1;150;±4;Охранная зона", "#"},
    {"#36 Измененный участок", "50:20:0030405:77", "1;50:20:0030405:77/1;Охранная зона",
     "2;50:20:0030405:77/2;Сервитут", "#"},
    {"Московская обл., г. Одинцово, ул. Луговая, д. 10", "Границы уточнены по фактическому использованию.",
     "строка после заключения"},
});

// For most sections a preamble cell is checked and then the table that takes the body. The
// template around them is already in tables, so this function changes just the cells that a
// complete file fills.
void ExpectCellSections(std::vector<Table>& tables)
{
    ExpectCell(tables, 11, 1, 2, ":ЗУ1");
    ExpectRecords(tables, 12, {{"н1", "472315.42", "2186904.17", "0.10", "Металлический штырь"},
                               {"н2", "472338.05", "2186951.63", "0.10", "-"},
                               {"н3", "472313.91", "2186962.88", "", ""}});
    ExpectCell(tables, 13, 2, 2, ":ЗУ1");
    ExpectRecords(tables, 14, {{"н1", "н2", "52.47", "По забору"}, {"н2", "н3", "26.61", "По меже"}});
    ExpectCell(tables, 15, 2, 2, ":ЗУ1");
    // The second preamble line of section 13 has a table of its own, 16, between the cell for the
    // first line and the record table 17. Section 33 works the same way with tables 27, 28 and 29.
    ExpectCell(tables, 16, 1, 2, ":ЗУ1/чзу1");
    ExpectRecords(tables, 17, {{"1", "472320.00", "2186910.00", "0.10"}, {"2", "472325.00", "2186915.00", "0.10"}});
    ExpectCell(tables, 18, 2, 2, ":ЗУ1");
    // Just the second block is expected: it has as many lines as the first and so covers every one
    // of its cells.
    ExpectBlock(tables, 19, kBlock14b);
    ExpectCell(tables, 20, 2, 2, ":ЗУ1");
    ExpectRecords(tables, 21, {{"1", ":ЗУ1/чзу1", "150 ± 4", "Охранная зона ЛЭП"},
                               {"2", ":ЗУ1/чзу2", "40 ± 2", "Сервитут прохода"}});
    ExpectCell(tables, 23, 1, 2, "50:20:0030405:123");
    ExpectRecords(tables, 24, {{"1", "472315.42", "2186904.17", "472315.40", "2186904.20", "0.10", "Штырь"},
                               {"2", "472338.05", "2186951.63", "472338.00", "2186951.60", "0.10", "Столб"}});
    ExpectCell(tables, 25, 2, 2, "50:20:0030405:123");
    ExpectRecords(tables, 26, {{"1", "2", "52.47", "По забору"}});
    ExpectCell(tables, 27, 2, 2, "50:20:0030405:123");
    ExpectCell(tables, 28, 1, 2, "50:20:0030405:123/1");
    ExpectRecords(tables, 29, {{"1", "472320.00", "2186910.00", "0.10", "Штырь"}});
    ExpectCell(tables, 30, 2, 2, "50:20:0030405:123");
    ExpectBlock(tables, 31, kBlock34);
    ExpectCell(tables, 32, 2, 2, "50:20:0030405:123");
    ExpectRecords(tables, 33, {{"1", "50:20:0030405:123/1", "150", "±4", "Охранная зона"}});
    // The same preamble line also goes to the bookmark KadNumberLotExist, which the test checks
    // apart from the tables.
    ExpectCell(tables, 34, 2, 2, "50:20:0030405:77");
    ExpectRecords(tables, 35, {{"1", "50:20:0030405:77/1", "Охранная зона"}, {"2", "50:20:0030405:77/2", "Сервитут"}});
}

// Has to be defined after its three parts. Objects at namespace scope in one source file are
// initialised in the order of their definitions, so placed earlier it would join lists that are
// not yet built.
const Lines kCompleteFile = Joined({kGeneral, kRecordSectionLines, kCellSectionLines});

// Fixture with one temporary folder per test. Fill writes the template and data and runs the
// program, and Output then reads the result. Tests that need the error count or the recipe object
// write the two files themselves and call RunJob.
class PlanTextProgram : public ::testing::Test {
protected:
    ProgramRun Fill(const std::string& program, const std::string& body, const Lines& data)
    {
        WriteDocument(dir / "plan.doc", body);
        WriteBytes(dir / "plan.txt", DataBytes(data));
        return RunProgram(program, {(dir / "plan.txt").string()}, dir.path());
    }
    // Call this after Fill, since the file does not exist before. Each call loads the document
    // anew from disk.
    std::unique_ptr<engine::Document> Output() const { return engine::Document::Load(dir / "plan.filled.docx"); }

    TempDir dir;
};

TEST_F(PlanTextProgram, FillsEverySectionOfACompleteFile)
{
    const ProgramRun run = Fill("fill-plan-text", TemplateBody(TemplateTables()), kCompleteFile);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    auto document = Output();

    // The expectation starts from the untouched template and is then edited. Comparing whole
    // tables therefore also covers the cells that the recipe must leave alone.
    std::vector<Table> expected = TemplateTables();
    ExpectRecordSections(expected, false);
    ExpectCellSections(expected);
    const std::vector<Table> tables = AllTableTexts(*document);
    // Fatal, because the loop below uses the same index for both lists.
    ASSERT_EQ(tables.size(), expected.size());
    for (std::size_t t = 0; t < tables.size(); ++t)
        EXPECT_EQ(tables[t], expected[t]) << "table " << t + 1;

    for (const auto& [name, value] : GeneralExpected())
        EXPECT_EQ(document->BookmarkParagraphText(name), name + ": " + value);
    EXPECT_EQ(document->BookmarkParagraphText("KadNumberLotExist"), "KadNumberLotExist: 50:20:0030405:77");
    EXPECT_EQ(document->BookmarkParagraphText("AddressLotExist"),
              "AddressLotExist: Московская обл., г. Одинцово, ул. Луговая, д. 10");
    EXPECT_EQ(document->BookmarkParagraphText("Conclusion"),
              "Conclusion: Границы уточнены по фактическому использованию.");
    // The first and twelfth general lines share one phrase, so a single search covers both. The
    // other phrase is the line after the conclusion, where reading should have stopped.
    const std::string xml = document->MainPartXml();
    for (const char* unused : {"служебная строка", "строка после заключения"})
        EXPECT_EQ(xml.find(unused), std::string::npos) << unused;
}

// Describes a cell's runs: a symbol as "Font:code", subscript and superscript text as "_t"
// and "^2", other text as it is.
Lines Runs(const engine::Document& document, int table, int row, int column)
{
    Lines runs;
    for (const engine::RunView& run : document.CellRuns(table, row, column)) {
        // A run with a font name is a symbol and is described by its code in place of its text.
        // Four hexadecimal digits and the terminator fit in the buffer: 0xF044 gives "F044".
        if (!run.symbol_font.empty()) {
            char code[8];
            std::snprintf(code, sizeof code, "%04X", run.symbol_char);
            runs.push_back(run.symbol_font + ":" + code);
        } else {
            // Marks the position of the text, so a subscript "t" gives "_t" and a plain one "t".
            // The joined cell text could not tell these apart.
            runs.push_back((run.subscript ? "_" : run.superscript ? "^" : "") + run.text);
        }
    }
    return runs;
}

const Lines kRunsB = {"Symbol:F044", "P=3.5m", "_t", "Symbol:F0D6", " P "};
// The runs of the longer formula. Joined without the marks they give the same text as kFormulaA,
// but this list also fixes where one run ends and the next begins.
const Lines kRunsA = {"Symbol:F044", "P=2m", "_t", "Symbol:F0D6", " P* ", "Symbol:F0D6", " (", "1+k", "^2", ")/2/k  "};

// The general lines and every section of the full recipe, each with no body but the one given,
// each preamble line "p<code>" ("q<code>" for a second one), then the closing lines.
Lines PlanFile(const std::map<std::string, Lines>& bodies, const Lines& closing = {"адрес", "заключение"})
{
    Lines lines;
    // The sixteen general lines are "g1" to "g16", so a bookmark's text tells which line it came
    // from; CK should show "g16".
    for (int n = 1; n <= 16; ++n)
        lines.push_back("g" + std::to_string(n));
    for (const char* code : {"4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "31", "32", "33", "34",
                             "35", "36"}) {
        const std::string c = code;
        lines.push_back("#" + c);
        // Codes of two characters have a preamble line, except for "10". In the sections from 11
        // on a body must therefore not start straight after the header.
        if (c.size() == 2 && c != "10")
            lines.push_back("p" + c);
        if (c == "13" || c == "33")
            lines.push_back("q" + c);
        // A section that is missing from the map still gets its header, any preamble and the end
        // marker, which makes it an empty section and not an absent one.
        if (bodies.count(c))
            lines.insert(lines.end(), bodies.at(c).begin(), bodies.at(c).end());
        lines.push_back("#");
    }
    lines.insert(lines.end(), closing.begin(), closing.end());
    return lines;
}

// The choice depends on the exact start of the value: "=2" takes the longer formula, while " =2"
// and a lone "=" take the shorter one. In section 8 a bare "-" suppresses the formula but "- "
// does not, and in section 6 a "-" gets the shorter formula like other values.
TEST_F(PlanTextProgram, DeltaPFormulaVariants)
{
    struct Case {
        const char* name;
        const fill::Recipe* recipe;
        const char* code;  // "6": table 8, value in column 4; "8": table 9, value in column 5
        std::string value;
        Lines formula;  // the runs in front of the value
    } cases[] = {
        {"plain value", &fill::plan_text::kRecipe, "6", "=3,5*0,1*34,64=±12", kRunsB},
        {"elongated", &fill::plan_text::kRecipe, "6", "=2*0,10*28,28*1,21=±7", kRunsA},
        {"just =2", &fill::plan_text::kRecipe, "8", "=2", kRunsA},
        {"space before =2", &fill::plan_text::kRecipe, "8", " =2", kRunsB},
        {"one character", &fill::plan_text::kRecipe, "8", "=", kRunsB},
        {"dash in 8", &fill::plan_text::kRecipe, "8", "-", {}},
        {"dash and space in 8", &fill::plan_text::kRecipe, "8", "- ", kRunsB},
        {"empty in 8", &fill::plan_text::kRecipe, "8", "", kRunsB},
        {"dash in 6", &fill::plan_text::kRecipe, "6", "-", kRunsB},
        {"empty in 6", &fill::plan_text::kRecipe, "6", "", kRunsB},
        {"short: =2 in 6", &fill::plan_text::kShortRecipe, "6", "=2*0,10", {}},
        {"short: plain in 8", &fill::plan_text::kShortRecipe, "8", "=3,5", kRunsB},
        {"short: dash in 8", &fill::plan_text::kShortRecipe, "8", "-", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Section 6 has its value in the fourth field and section 8 in the fifth, which decides
        // the table, the column and the number of leading fields.
        const bool six = std::string(c.code) == "6";
        const int table = six ? 8 : 9, column = six ? 4 : 5;
        // Two records: the formula goes into each one's own row, in front of its own value.
        const std::string fields = six ? "a;b;c;" : "a;b;c;d;";
        WriteDocument(dir / "plan.doc", TemplateBody(TemplateTables()));
        // For section 6 and the value "=2*0,10" the records are "a;b;c;=2*0,10" and
        // "a;b;c;=2*0,10;x". The surplus field of the second must not reach the next column.
        WriteBytes(dir / "plan.txt", DataBytes(PlanFile({{c.code, {fields + c.value, fields + c.value + ";x"}}})));
        JobRun run = RunJob(*c.recipe, dir / "plan.txt");
        EXPECT_EQ(run.form->SwallowedErrors(), 0) << ::testing::PrintToString(run.platform->reports);
        engine::Document& document = run.Document();
        Lines expected = c.formula;
        // An empty value adds no run of its own, so the cell is expected to hold the formula
        // alone.
        if (!c.value.empty())
            expected.push_back(c.value);
        for (int row : {2, 3}) {
            EXPECT_EQ(Runs(document, table, row, column), expected) << "row " << row;
            // The cells on both sides are checked as well: the field before the value is intact,
            // and the spare column is still empty.
            EXPECT_EQ(document.CellText(table, row, column - 1), six ? "c" : "d");
            EXPECT_EQ(document.CellText(table, row, column + 1), "");
        }
        // The header and two records. The first record reuses the blank row, so no extra row may
        // remain.
        EXPECT_EQ(document.TableRowCount(table), 3);
        EXPECT_EQ(document.CellText(table, 1, column), "T" + std::to_string(table) + ".1." + std::to_string(column));
    }
}

// The sections whose probe shows in the document: record sections "4" to "10" by record
// "r<code>" in their table's row 2, the others by their body ("r<code>" or a block line
// "b<code>"), and "closing" for the conclusion.
Lines WrittenSections(const engine::Document& document)
{
    // Pairs each section that has records with its table. The codes stand in the order that
    // kAllSections uses, and one test compares the two lists without sorting.
    const std::pair<const char*, int> record_tables[] = {
        {"4", 5},   {"5", 6},   {"6", 8},   {"7", 7},   {"8", 9},   {"9", 36},  {"10", 3},
        {"11", 12}, {"12", 14}, {"13", 17}, {"15", 21}, {"31", 24}, {"32", 26}, {"33", 29},
        {"35", 33}, {"36", 35}};
    Lines written;
    for (const auto& [code, table] : record_tables)
        if (table <= document.TableCount() && document.TableRowCount(table) >= 2 &&
            document.CellText(table, 2, 1) == "r" + std::string(code))
            written.push_back(code);
    // Block sections are recognised by their first line, which goes to row 2 of column 3.
    for (const auto& [code, table] : {std::pair{"14", 19}, std::pair{"34", 31}})
        if (table <= document.TableCount() && document.CellText(table, 2, 3) == "b" + std::string(code))
            written.push_back(code);
    if (document.BookmarkParagraphText("Conclusion") == "Conclusion: заключение")
        written.push_back("closing");
    return written;
}

// A record "r<code>" for every record section and one block for each block section.
std::map<std::string, Lines> ProbeBodies()
{
    std::map<std::string, Lines> bodies;
    for (const char* code : {"4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "15", "31", "32", "33", "35", "36"})
        bodies[code] = {"r" + std::string(code) + ";x;y"};
    // Block lines are taken by position, so the lengths must be exact: seven lines for section 14
    // and six for section 34. A shorter block would take in the end marker as text.
    bodies["14"] = {"b14", "2", "3", "4", "5", "6", "7"};
    bodies["34"] = {"b34", "2", "3", "4", "5", "6"};
    return bodies;
}

// Listed in the order in which WrittenSections returns its findings: the record sections, the two
// block sections, then the conclusion.
const Lines kAllSections = {"4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12",     "13",
                            "15", "31", "32", "33", "35", "36", "14", "34", "closing"};

// Keeps the order of kAllSections and leaves out the named codes.
Lines AllBut(std::initializer_list<std::string> missing)
{
    Lines kept;
    for (const auto& code : kAllSections)
        if (std::find(missing.begin(), missing.end(), code) == missing.end())
            kept.push_back(code);
    return kept;
}

// The probe file with some sections' bodies changed.
Lines ProbeFile(const std::map<std::string, Lines>& changed = {}, const Lines& closing = {"адрес", "заключение"})
{
    std::map<std::string, Lines> bodies = ProbeBodies();
    // A changed body replaces the probe as a whole, and an empty list turns the section into an
    // empty one.
    for (const auto& [code, body] : changed)
        bodies[code] = body;
    return PlanFile(bodies, closing);
}

// The lines with the one line `from` replaced by `to`.
Lines Replaced(Lines lines, const std::string& from, const Lines& to)
{
    // Matches a whole line and stops at the first hit. Headers and preamble lines differ in their
    // first character here, so "#7" can find just the header.
    const auto at = std::find(lines.begin(), lines.end(), from);
    EXPECT_NE(at, lines.end()) << from;
    // The expectation above records the failure but does not stop the function. Returning here
    // keeps erase from being called with the end iterator.
    if (at == lines.end())
        return lines;
    // erase gives the position after the removed line, and the new lines go in there. An empty
    // list thus simply deletes the line.
    lines.insert(lines.erase(at), to.begin(), to.end());
    return lines;
}

// The lines up to and including `last`.
Lines Through(const Lines& lines, const std::string& last)
{
    // The line must be present. If it were not, the end iterator would be moved one further, past
    // the end of the list.
    return Lines(lines.begin(), std::find(lines.begin(), lines.end(), last) + 1);
}

// Each case changes one thing in the complete probe file, or cuts a table from the template, and
// checks which sections were still written. This shows where the recipe stops and whether the stop
// counts as an error.
TEST_F(PlanTextProgram, SectionsAndEarlyEnds)
{
    const Lines probes = ProbeFile();
    // Section 7's header straight after section 6's record: no end marker between them.
    Lines header_after_record = probes;
    // Removes the "#" after the record of section 6. The header "#7" then ends section 6 and is
    // used up by that, so the seek for section 7 does not find it and runs to the end of the data.
    // Sections 4 to 6 are written and no error is counted.
    header_after_record.erase(std::find(header_after_record.begin(), header_after_record.end(), "r6;x;y") + 1);
    struct Case {
        const char* name;
        Lines data;
        Lines written;
        // A header that is never found gives 0, and so does a file that ends after the end marker
        // of section 36. A file that stops right after the general lines, an empty line in a
        // section or data that ends inside one gives 1.
        int swallowed;  // errors that ended the recipe
        // The default is the full template. With 35 tables a record in section 9 ends the recipe,
        // as table 36 is missing, but an empty section 9 never touches the table and the recipe
        // goes on.
        int tables = 36;
    } cases[] = {
        {"complete", probes, kAllSections, 0},
        {"only the general lines", Lines(probes.begin(), probes.begin() + 16), {}, 1},
        {"empty record section", ProbeFile({{"5", {}}}), AllBut({"5"}), 0},
        {"empty block section", ProbeFile({{"34", {}}}), AllBut({"34"}), 0},
        {"headers with more characters", Replaced(Replaced(probes, "#4", {"#45 Метод"}), "#10", {"#10x"}),
         kAllSections, 0},
        {"#1 is no header of 10", Replaced(probes, "#10", {"#1"}), {"4", "5", "6", "7", "8", "9"}, 0},
        {"missing header", Replaced(probes, "#7", {}), {"4", "5", "6"}, 0},
        {"header right after a record", header_after_record, {"4", "5", "6"}, 0},
        {"empty line inside a section", Replaced(probes, "r8;x;y", {"r8;x;y", "", "r8b"}),
         {"4", "5", "6", "7", "8"}, 1},
        {"data ends inside a section", Through(probes, "r8;x;y"), {"4", "5", "6", "7", "8"}, 1},
        {"no table 36, section 9 has a record", probes, {"4", "5", "6", "7", "8"}, 1, 35},
        {"no table 36, section 9 empty", ProbeFile({{"9", {}}}), AllBut({"9"}), 0, 35},
        {"ends after the end marker of 36", ProbeFile({}, {}), AllBut({"closing"}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDocument(dir / "plan.doc", TemplateBody(TemplateTables(c.tables)));
        WriteBytes(dir / "plan.txt", DataBytes(c.data));
        JobRun run = RunJob(fill::plan_text::kRecipe, dir / "plan.txt");
        EXPECT_FALSE(run.escaped.has_value()) << run.escaped.value_or("");
        EXPECT_EQ(run.form->SwallowedErrors(), c.swallowed) << ::testing::PrintToString(run.platform->reports);
        engine::Document& document = run.Document();
        Lines written = WrittenSections(document);
        Lines expected = c.written;
        // Sorting both lists makes the comparison independent of the order in which a case names
        // its sections. The sort is by text, so "10" comes before "4" on both sides alike.
        std::sort(written.begin(), written.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(written, expected);
        EXPECT_EQ(document.TableCount(), c.tables);
        // Every case keeps the sixteen general lines, so CK must be filled however early the
        // recipe ends.
        EXPECT_EQ(document.BookmarkParagraphText("CK"), "CK: g16");
        // When the conclusion is not expected, its paragraph must hold the bare label. Otherwise a
        // wrong text would just look like a section that was not written.
        if (std::find(c.written.begin(), c.written.end(), "closing") == c.written.end()) {
            EXPECT_EQ(document.BookmarkParagraphText("Conclusion"), "Conclusion: ");
        }
    }
}

TEST_F(PlanTextProgram, PreambleLinesAreTakenByPosition)
{
    // A preamble line beginning with "#" is text, and the body starts after it; an empty one
    // types nothing, in section 36 after its bookmark too.
    Lines data = ProbeFile();
    // Each of these three replacements keeps the number of lines, so the bodies behind them stay
    // where the recipe expects them.
    data = Replaced(data, "p12", {"#12 не заголовок"});
    data = Replaced(data, "q33", {"#"});
    data = Replaced(data, "p36", {""});
    WriteDocument(dir / "plan.doc", TemplateBody(TemplateTables()));
    WriteBytes(dir / "plan.txt", DataBytes(data));
    JobRun run = RunJob(fill::plan_text::kRecipe, dir / "plan.txt");
    EXPECT_EQ(run.form->SwallowedErrors(), 0) << ::testing::PrintToString(run.platform->reports);
    engine::Document& document = run.Document();
    EXPECT_EQ(document.CellText(13, 2, 2), "#12 не заголовок");
    // The record of section 12 still lands in the first record row, so the preamble line was not
    // taken for a header or for a record.
    EXPECT_EQ(document.CellText(14, 2, 1), "r12");
    EXPECT_EQ(document.CellText(27, 2, 2), "p33");
    // The second preamble line of section 33 is a bare "#". Read as an end marker it would close
    // the section early, and the record checked next would be missing.
    EXPECT_EQ(document.CellText(28, 1, 2), "#");
    EXPECT_EQ(document.CellText(29, 2, 1), "r33");
    EXPECT_EQ(document.CellText(34, 2, 2), "");
    // The empty preamble line leaves both of its targets blank, the table cell and this bookmark,
    // while the record that follows is still typed.
    EXPECT_EQ(document.BookmarkParagraphText("KadNumberLotExist"), "KadNumberLotExist: ");
    EXPECT_EQ(document.CellText(35, 2, 1), "r36");
    EXPECT_EQ(WrittenSections(document), kAllSections);
}

TEST_F(PlanTextProgram, MissingBookmarksAreSkipped)
{
    // Names from both groups, including the last general one and one on either side of
    // AddressLotExist, so the checks show that a skipped bookmark does not shift the values of
    // those that remain.
    const std::set<std::string> absent = {"ViewWorkText", "KadInTel", "CK", "KadNumberLotExist", "Conclusion"};
    const ProgramRun run = Fill("fill-plan-text", TemplateBody(TemplateTables(), absent), kCompleteFile);
    EXPECT_EQ(run.status, 0) << run.err;
    auto document = Output();
    // For an absent name the expected result is no paragraph at all, not an empty text.
    for (const auto& [name, value] : GeneralExpected())
        EXPECT_EQ(document->BookmarkParagraphText(name),
                  absent.count(name) ? std::nullopt : std::optional<std::string>(name + ": " + value));
    EXPECT_FALSE(document->BookmarkExists("Conclusion"));
    EXPECT_EQ(document->BookmarkParagraphText("AddressLotExist"),
              "AddressLotExist: Московская обл., г. Одинцово, ул. Луговая, д. 10");
    // The second record of section 36, which comes after the missing KadNumberLotExist in the
    // data, so the recipe carried on past it.
    EXPECT_EQ(document->CellText(35, 3, 1), "2");
}

using PlanTextShortProgram = PlanTextProgram;

TEST_F(PlanTextShortProgram, FullFileFillsOnlyItsSections)
{
    // Section "9" is skipped by the seek for "10", nothing after "10" is read, and section "6"
    // has no formula.
    const ProgramRun run = Fill("fill-plan-text-short", TemplateBody(TemplateTables()), kCompleteFile);
    EXPECT_EQ(run.status, 0) << run.err;
    auto document = Output();
    std::vector<Table> expected = TemplateTables();
    // The flag removes the formula texts in table 8 and the records in table 36.
    // ExpectCellSections is not called, so tables 11 to 35 must match the untouched template.
    ExpectRecordSections(expected, true);
    const std::vector<Table> tables = AllTableTexts(*document);
    ASSERT_EQ(tables.size(), expected.size());
    for (std::size_t t = 0; t < tables.size(); ++t)
        EXPECT_EQ(tables[t], expected[t]) << "table " << t + 1;
    for (const auto& [name, value] : GeneralExpected())
        EXPECT_EQ(document->BookmarkParagraphText(name), name + ": " + value);
    // Their values stand after section 10 in the data, where the short recipe no longer reads.
    for (const char* name : kClosingBookmarks)
        EXPECT_EQ(document->BookmarkParagraphText(name), std::string(name) + ": ");
}

TEST_F(PlanTextShortProgram, SectionsAndEarlyEnds)
{
    const Lines probes = ProbeFile();
    // The short variant's own layout: no section "9", nothing after section "10".
    Lines own = Through(probes, "r10;x;y");
    // Through stops at the record, so the end marker of section 10 has to be put back.
    own.push_back("#");
    // Three lines go: the header, the record and the end marker of section 9. Both searches run
    // before the erase and so give positions in the same, unchanged list.
    own.erase(std::find(own.begin(), own.end(), "#9"), std::find(own.begin(), own.end(), "#9") + 3);
    const Lines short_sections = {"4", "5", "6", "7", "8", "10"};
    struct Case {
        const char* name;
        Lines data;
        // Nine tables are enough, because the sections of the short recipe fill tables 3 and 5 to
        // 9.
        int tables;
        Lines written;
        // As with the full recipe, a missing section 10 ends the run with no error counted, while
        // an empty line inside section 8 counts as one and keeps section 10 from being written.
        int swallowed;
    } cases[] = {
        {"own layout, nine tables", own, 9, short_sections, 0},
        {"full file, nine tables", probes, 9, short_sections, 0},
        {"no section 10", Replaced(probes, "#10", {}), 36, {"4", "5", "6", "7", "8"}, 0},
        {"empty line inside section 8", Replaced(own, "r8;x;y", {"r8;x;y", ""}), 9, {"4", "5", "6", "7", "8"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDocument(dir / "plan.doc", TemplateBody(TemplateTables(c.tables)));
        WriteBytes(dir / "plan.txt", DataBytes(c.data));
        JobRun run = RunJob(fill::plan_text::kShortRecipe, dir / "plan.txt");
        EXPECT_FALSE(run.escaped.has_value()) << run.escaped.value_or("");
        EXPECT_EQ(run.form->SwallowedErrors(), c.swallowed) << ::testing::PrintToString(run.platform->reports);
        engine::Document& document = run.Document();
        // Compared without sorting, so the sections in a case must be listed in the order that
        // WrittenSections uses.
        EXPECT_EQ(WrittenSections(document), c.written);
        EXPECT_EQ(document.TableCount(), c.tables);
        EXPECT_EQ(document.BookmarkParagraphText("CK"), "CK: g16");
    }
}

// Copies a shipped example into the test folder and fills it with its program.
std::unique_ptr<engine::Document> FillExample(const std::string& name, const std::string& program, const TempDir& dir)
{
    // The folder, the template and the data file share one name. The checks on status and error
    // text are not fatal, so the document is loaded even after a failed run.
    const fs::path example = fs::path(FILL_SOURCE_DIR) / "examples" / name;
    fs::copy_file(example / (name + ".doc"), dir / (name + ".doc"));
    fs::copy_file(example / (name + ".txt"), dir / (name + ".txt"));
    const ProgramRun run = RunProgram(program, {(dir / (name + ".txt")).string()}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return engine::Document::Load(dir / (name + ".filled.docx"));
}

TEST_F(PlanTextProgram, ShippedExample)
{
    auto document = FillExample("plan_text", "fill-plan-text", dir);
    EXPECT_EQ(document->TableCount(), 36);
    EXPECT_EQ(document->BookmarkParagraphText("KadInFIO"), "Петров Сергей Иванович");
    EXPECT_EQ(document->CellText(3, 3, 2), "Кадастровый план территории");
    // Two rows of table 8 show both formulas next to real values: "=2*0,10..." with the longer one
    // and, two rows further on, "=3,5*0,10..." with the shorter.
    EXPECT_EQ(Runs(*document, 8, 3, 4), Joined({kRunsA, {"=2*0,10*28,28*1,04=±6"}}));
    EXPECT_EQ(Runs(*document, 8, 5, 4), Joined({kRunsB, {"=3,5*0,10*34,64=±12"}}));
    EXPECT_EQ(document->CellText(9, 5, 5), "-");
    EXPECT_EQ(document->CellText(36, 5, 2), "Схема расположения земельных участков на кадастровом плане территории");
    // Row 8 is the last row a block fills in table 19, so this text shows that all seven lines of
    // the block were taken.
    EXPECT_EQ(document->CellText(19, 8, 3), "Доступ обеспечен через земли общего пользования");
    EXPECT_EQ(document->CellText(31, 2, 3), "1190");
    EXPECT_EQ(document->CellText(34, 2, 2), "50:20:0030405:77");
    EXPECT_EQ(document->CellText(35, 4, 3), "Публичный сервитут для размещения газопровода");
    // Looks for a part of the text, so the paragraph may hold other words around the value.
    EXPECT_NE(document->BookmarkParagraphText("KadNumberLotExist")->find("50:20:0030405:77"), std::string::npos);
    EXPECT_NE(document->BookmarkParagraphText("Conclusion")->find("Пересечений с границами"), std::string::npos);
}

TEST_F(PlanTextShortProgram, ShippedExample)
{
    auto document = FillExample("plan_text_short", "fill-plan-text-short", dir);
    // The template of the short variant ends long before table 36, so this run also shows that the
    // recipe needs no later table.
    EXPECT_EQ(document->TableCount(), 10);
    EXPECT_EQ(document->BookmarkParagraphText("CK"), "Система координат: МСК-50, зона 2");
    // In section 6 a value starting with "=2" stays a single run without a formula, while the same
    // start in section 8, checked next, brings in the longer formula.
    EXPECT_EQ(Runs(*document, 8, 3, 4), Lines{"=2*0,10*28,28*1,04=±6"});
    EXPECT_EQ(Runs(*document, 9, 4, 5), Joined({kRunsA, {"=2*0,10*7,75*1,10=±2"}}));
    EXPECT_EQ(document->CellText(3, 5, 3), "от 15.01.2024 б/н");
}

} // namespace
