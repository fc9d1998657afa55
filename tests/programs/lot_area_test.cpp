// fill-area-accuracy: nineteen value lines after their bookmarks, the records of section "7" in
// table 6 under their own guard, and the formula row built from bookmark "Mp".
#include "recipes/lot_area/lot_area.h"
#include "support/body_xml.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;
using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// The bookmarks each value line goes to, by line number ("Mp" stands in table 7).
const std::map<int, std::vector<std::string>> kValueBookmarks = {
    {2, {"AddressLot"}}, {3, {"KadUses"}},  {4, {"UsesPod"}},     {5, {"KadInName"}},   {6, {"KadInAtestat"}},
    {7, {"KadInTel"}},   {8, {"KadInAdres"}}, {9, {"KadInNameS"}}, {10, {"KadInFIO"}},  {12, {"Post"}},
    {13, {"KadPla"}},    {14, {"TopPlan"}}, {15, {"CK"}},          {17, {"AreaLot", "AreaLot2", "AreaLot_"}},
    {18, {"Mp_"}},       {19, {"deltaP"}}};

const Row kRecordHeader = {"Обозначение", "Площадь", "Погрешность"};
const Row kFormulaHeader = {"Точки", "Метод", "Формула"};

enum class MpCell { Last, Middle };

// A cell holding text, with bookmark "Mp" after it when asked.
std::string Cell(const std::string& text, bool mp = false)
{
    const std::string bookmark = mp ? R"(<w:bookmarkStart w:id="90" w:name="Mp"/><w:bookmarkEnd w:id="90"/>)" : "";
    return "<w:tc><w:p><w:r><w:t xml:space=\"preserve\">" + Escaped(text) + "</w:t></w:r>" + bookmark + "</w:p></w:tc>";
}

// Table 7: a header row, then the row holding "Mp" in its last or its middle cell.
std::string MpTable(MpCell where)
{
    std::string xml = "<w:tbl><w:tblPr/><w:tblGrid/><w:tr>";
    for (const auto& text : kFormulaHeader)
        xml += Cell(text);
    xml += "</w:tr><w:tr>" + Cell("Итого") + Cell("Mp, м: ", where == MpCell::Middle) +
           Cell("Mp: ", where == MpCell::Last) + "</w:tr></w:tbl>";
    return xml;
}

// The Mp row as filled with value v.
Row MpRow(MpCell where, const std::string& v)
{
    return where == MpCell::Last ? Row{"Итого", "Mp, м: ", "Mp: " + v} : Row{"Итого", "Mp, м: " + v, "Mp: "};
}

std::string Template(MpCell where = MpCell::Last, int table6_columns = 3)
{
    std::string body;
    int id = 0;
    for (const auto& [line, names] : kValueBookmarks)
        for (const std::string& name : names)
            body += BookmarkPara(name + ": ", name, ++id);
    for (int t = 1; t <= 5; ++t)
        body += TableXml({{"Таблица " + std::to_string(t)}}) + Para();
    const Row header(kRecordHeader.begin(), kRecordHeader.begin() + table6_columns);
    body += TableXml({header, Row(table6_columns)}) + Para();
    return body + MpTable(where) + Para();
}

std::string LineValue(int line) { return "строка " + std::to_string(line); }

std::string ValueLines()
{
    std::string data;
    for (int line = 1; line <= 19; ++line)
        data += LineValue(line) + "\r\n";
    return data;
}

// A cell's runs with subscript text marked by a leading "_".
std::vector<std::string> Pieces(engine::Document& document, int table, int row, int column)
{
    std::vector<std::string> pieces;
    for (const engine::RunView& run : document.CellRuns(table, row, column))
        pieces.push_back((run.subscript ? "_" : "") + run.text);
    return pieces;
}

// The formula row's cells for fields f1, f2, f3.
Row FormulaRow(const Row& fields) { return {fields[0], fields[1], "Mt = " + fields[2]}; }

// The third cell's runs: "M", subscript "t", " = ", then f3 unless it is empty.
std::vector<std::string> FormulaPieces(const std::string& f3)
{
    std::vector<std::string> pieces = {"M", "_t", " = "};
    if (!f3.empty())
        pieces.push_back(f3);
    return pieces;
}

class LotArea : public ::testing::Test {
protected:
    JobRun Fill(const std::string& sections, const std::string& body = Template())
    {
        WriteDocument(dir / "area.doc", body);
        WriteBytes(dir / "area.txt", Cp1251(ValueLines() + sections));
        return RunJob(fill::lot_area::kRecipe, dir / "area.txt");
    }

    // Tables 1 to 5 as they were, table 6 with the records, table 7 with the formula row of
    // fields f1, f2, f3 (when there is one) above the Mp row.
    static void ExpectTables(JobRun& run, const Rows& records, const std::optional<Row>& formula,
                             const std::string& label, MpCell where = MpCell::Last)
    {
        engine::Document& document = run.Document();
        ASSERT_EQ(document.TableCount(), 7) << label;
        for (int t = 1; t <= 5; ++t)
            EXPECT_EQ(TableTexts(document, t), Rows({{"Таблица " + std::to_string(t)}})) << label;
        Rows table6 = {kRecordHeader};
        table6.insert(table6.end(), records.begin(), records.end());
        if (records.empty())
            table6.push_back(Row(3));
        EXPECT_EQ(TableTexts(document, 6), table6) << label;
        Rows table7 = {kFormulaHeader};
        if (formula)
            table7.push_back(FormulaRow(*formula));
        table7.push_back(MpRow(where, LineValue(18)));
        EXPECT_EQ(TableTexts(document, 7), table7) << label;
        if (formula) {
            EXPECT_EQ(Pieces(document, 7, 2, 3), FormulaPieces((*formula)[2])) << label;
        }
    }

    TempDir dir;
};

TEST_F(LotArea, ValueLinesGoAfterTheirBookmarks)
{
    JobRun run = Fill("#7\r\n#\r\nне используется\r\nа;б;в\r\n");
    EXPECT_EQ(run.form->SwallowedErrors(), 0);
    for (const auto& [line, names] : kValueBookmarks)
        for (const std::string& name : names)
            EXPECT_EQ(run.Document().BookmarkParagraphText(name), name + ": " + LineValue(line)) << name;
    ExpectTables(run, {}, Row{"а", "б", "в"}, "values");
}

TEST_F(LotArea, RecordsAndFormulaRow)
{
    struct Case {
        const char* label;
        std::string sections;  // from line 20 on
        int swallowed;
        Rows records;
        Row formula;  // f1, f2, f3
    } cases[] = {
        {"three records, fields past the third ignored",
         "#7\r\n:ЗУ1;1200;12\r\n:ЗУ1(1);300;6;лишнее;5-е\r\n:ЗУ1(2)\r\n#\r\nне используется\r\nн1-н4;Метод спутниковых "
         "измерений;0.10\r\n",
         0, {{":ЗУ1", "1200", "12"}, {":ЗУ1(1)", "300", "6"}, {":ЗУ1(2)", "", ""}},
         {"н1-н4", "Метод спутниковых измерений", "0.10"}},
        {"other headers and lines passed over; a header with more characters",
         "#4\r\nн1;1;2\r\n#10\r\nтекст\r\n#73 площади\r\nа;1;2\r\n#\r\n#8\r\nа;б;в;г\r\n", 0, {{"а", "1", "2"}},
         {"а", "б", "в"}},
        {"a header followed by its end marker", "#7\r\n#\r\n\r\nа;б;в\r\n", 0, {}, {"а", "б", "в"}},
        {"a formula line of two fields", "#7\r\nа;1;2\r\n#\r\nx\r\nн1-н4;Метод\r\n", 0, {{"а", "1", "2"}},
         {"н1-н4", "Метод", ""}},
        // The empty line ends the records only; the line after it is dropped as an end marker would be.
        {"an empty line among the records", "#7\r\nа;1;2\r\n\r\nб;3;4\r\nв;г;д\r\nе;ж;з\r\n", 1, {{"а", "1", "2"}},
         {"в", "г", "д"}},
    };
    for (const MpCell where : {MpCell::Last, MpCell::Middle}) {
        for (const Case& c : cases) {
            const std::string label = std::string(c.label) + (where == MpCell::Last ? ", Mp in the last cell" : ", Mp in a middle cell");
            JobRun run = Fill(c.sections, Template(where));
            EXPECT_FALSE(run.escaped) << label;
            EXPECT_EQ(run.form->SwallowedErrors(), c.swallowed) << label;
            ExpectTables(run, c.records, c.formula, label, where);
        }
    }
}

TEST_F(LotArea, FailingRecordStillLetsTheFormulaRowBeWritten)
{
    // Table 6 has two columns: the first record fails at its third cell, which ends the records
    // step; the formula step then drops the end marker and takes the line after it.
    JobRun run = Fill("#7\r\nа;1;2\r\n#\r\nf1;f2;f3\r\n", Template(MpCell::Last, 2));
    ASSERT_EQ(run.platform->reports.size(), 1u);
    EXPECT_NE(run.platform->reports[0].find("section 7 records"), std::string::npos) << run.platform->reports[0];
    EXPECT_EQ(TableTexts(run.Document(), 6), Rows({{"Обозначение", "Площадь"}, {"а", "1"}}));
    EXPECT_EQ(TableTexts(run.Document(), 7),
              Rows({kFormulaHeader, FormulaRow({"f1", "f2", "f3"}), MpRow(MpCell::Last, LineValue(18))}));
    EXPECT_EQ(Pieces(run.Document(), 7, 2, 3), FormulaPieces("f3"));
}

TEST_F(LotArea, EndsBeforeTheFormulaRow)
{
    struct Case {
        const char* label;
        std::string sections;
        int swallowed;
        Rows records;
    } cases[] = {
        {"the data ends before the header", "#4\r\nа;1;2\r\n#5\r\n", 0, {}},
        {"a line of \"#\" alone before the header", "#\r\n#7\r\nа;1;2\r\n#\r\nx\r\nа;б;в\r\n", 1, {}},
        {"\"#\" and a letter before the header", "#x\r\n#7\r\nа;1;2\r\n#\r\nx\r\nа;б;в\r\n", 1, {}},
        {"an empty line before the header", "текст\r\n\r\n#7\r\nа;1;2\r\n#\r\nx\r\nа;б;в\r\n", 1, {}},
        {"the data ends inside the records", "#7\r\nа;1;2\r\nб;3;4\r\n", 0, {{"а", "1", "2"}, {"б", "3", "4"}}},
        {"the data ends before the formula line", "#7\r\nа;1;2\r\n#\r\nx\r\n", 0, {{"а", "1", "2"}}},
        {"a formula line that is an end marker", "#7\r\nа;1;2\r\n#\r\nx\r\n#а;б;в\r\n", 0, {{"а", "1", "2"}}},
        {"an empty formula line", "#7\r\nа;1;2\r\n#\r\nx\r\n\r\nа;б;в\r\n", 1, {{"а", "1", "2"}}},
    };
    for (const Case& c : cases) {
        JobRun run = Fill(c.sections);
        EXPECT_FALSE(run.escaped) << c.label;
        EXPECT_EQ(run.form->SwallowedErrors(), c.swallowed) << c.label;
        EXPECT_EQ(run.Document().BookmarkParagraphText("deltaP"), "deltaP: " + LineValue(19)) << c.label;
        ExpectTables(run, c.records, std::nullopt, c.label);
    }
}

TEST_F(LotArea, MissingMpEndsTheProgramWithAnError)
{
    WriteDocument(dir / "area.doc", BookmarkPara("deltaP: ", "deltaP", 1) + TableXml({{"Таблица"}}) + Para());
    WriteBytes(dir / "area.txt", Cp1251(ValueLines() + "#7\r\n#\r\nx\r\nа;б;в\r\n"));
    const ProgramRun run = RunProgram("fill-area-accuracy", {(dir / "area.txt").string()}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Mp"), std::string::npos) << run.err;
    auto document = engine::Document::Load(dir / "area.filled.docx");
    EXPECT_EQ(document->BookmarkParagraphText("deltaP"), "deltaP: " + LineValue(19));
    EXPECT_EQ(TableTexts(*document, 1), Rows({{"Таблица"}}));
}

TEST(LotAreaExample, ShippedExampleFillsCompletely)
{
    TempDir dir;
    const fs::path example = fs::path(FILL_SOURCE_DIR) / "examples" / "area_accuracy";
    fs::copy_file(example / "area_accuracy.doc", dir / "area_accuracy.doc");
    fs::copy_file(example / "area_accuracy.txt", dir / "area_accuracy.txt");
    const ProgramRun run = RunProgram("fill-area-accuracy", {(dir / "area_accuracy.txt").string()}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    auto document = engine::Document::Load(dir / "area_accuracy.filled.docx");
    for (const char* area : {"AreaLot", "AreaLot2"})
        EXPECT_EQ(document->BookmarkParagraphText(area), "1200") << area;
    EXPECT_NE(document->BookmarkParagraphText("AreaLot_").value_or("").find("составляет 1200 кв. м."), std::string::npos);
    EXPECT_EQ(document->BookmarkParagraphText("Mp_"), "0,10");
    ASSERT_EQ(document->TableCount(), 7);
    const Rows points = TableTexts(*document, 6);
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points[1], Row({"н1", "472315,42", "2186904,17"}));
    EXPECT_EQ(points[5], Row({"н1", "472315,42", "2186904,17"}));
    // The formula row stands between the header and the row holding Mp.
    const Rows accuracy = TableTexts(*document, 7);
    ASSERT_EQ(accuracy.size(), 3u);
    EXPECT_EQ(accuracy[1], FormulaRow({"н1–н4", "Метод спутниковых геодезических измерений (определений)", "0,10"}));
    EXPECT_EQ(Pieces(*document, 7, 2, 3), FormulaPieces("0,10"));
    EXPECT_EQ(accuracy[2].back(), "0,10");
    EXPECT_EQ(document->BookmarkParagraphText("Mp"), "0,10");
}

} // namespace

