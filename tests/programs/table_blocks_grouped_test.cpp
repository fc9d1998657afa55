// fill-grouped-blocks run as a separate process on fixture templates, and the block copy's
// Word calls.
#include "programs/table_blocks_fixtures.h"

#include "recipes/table_blocks/block_sections.h"

#include <gtest/gtest.h>

namespace {

using namespace table_blocks_testing;

// Builds a twelve-table template, runs the program on it with a semicolon-separated data file, and
// compares each table of the saved output as one line of text. The fixture's Fill writes both
// inputs and runs the program, and Output must come after it because it loads the file that run
// leaves behind. Expected results start from TemplateTables, so a table that no section touches is
// checked as well. The last two tests call InsertBlockCopy directly: one against a Word that only
// logs its calls, the other on a real document.
const Rows kTitle = {{"Кадастровый план территории"}};
// Table 2 of the template. The two header lines after "#1" go into column 2 of rows 1 and 2.
const Rows kBlockHead = {{"Обозначение участка", ""}, {"Кадастровый номер", ""}};
// The single empty data row takes a block's first record. Further records need rows of their own,
// so two records give a table of three rows.
const Rows kBlockRows = RowsTable({"№", "X", "Y", "Погрешность", "Описание", "Примечание"});
const Rows kSection2Head = {{"Сведения о частях", ""}, {"Учетный номер", ""}};
const Rows kSection2Rows = RowsTable({"№", "Часть", "Площадь", "Характеристика"});
const Rows kGroupedHead = {{"Сведения о смежных участках", ""}, {"Квартал", ""}};
// Tables 7 and 8 form the pair that is repeated for each further group, as tables 2 and 3 are for
// each further block.
const Rows kGroupHead = {{"Точки", ""}};
const Rows kGroupRows = RowsTable({"От", "До", "Номер", "Правообладатель", "Адрес"});
// These two tables stand between the groups and the value tables and take no data. They must come
// out unchanged, however far the copies in front of them shift their numbers.
const Rows kAfterGroups1 = {{"Сведения о согласовании"}};
const Rows kAfterGroups2 = {{"Акт согласования"}};
const Rows kValueHead = {{"Итоговые сведения", ""}, {"Участок", ""}};

// Gives eleven rows, a heading and ten labelled ones, with column 3 empty. The label number is one
// less than the table row: row 2 holds "Показатель 1" and row 11 "Показатель 10".
Rows ValueTable()
{
    Rows rows = {{"№", "Показатель", "Значение"}};
    for (int r = 2; r <= 11; ++r)
        rows.push_back({std::to_string(r - 1), "Показатель " + std::to_string(r - 1), ""});
    return rows;
}

// The order of the tables is part of the test, since the tables are filled by number. The captions
// never show up in the expected output, which reads tables only.
std::string Template()
{
    return TemplateBody("КАДАСТРОВЫЙ ПЛАН ТЕРРИТОРИИ",
                        {{"Лист 1", kTitle},
                         {"Таблица 1. Сведения об участке", kBlockHead},
                         {"Таблица 2. Координаты", kBlockRows},
                         {"Таблица 3. Части участка", kSection2Head},
                         {"Таблица 4. Сведения о частях", kSection2Rows},
                         {"Таблица 5. Смежные участки", kGroupedHead},
                         {"Таблица 6. Группа точек", kGroupHead},
                         {"Таблица 7. Смежества", kGroupRows},
                         {"Таблица 8.", kAfterGroups1},
                         {"Таблица 9.", kAfterGroups2},
                         {"Таблица 10. Итог", kValueHead},
                         {"Таблица 11. Показатели", ValueTable()}});
}

// The template's tables, as a starting point for the expected output.
Tables TemplateTables()
{
    // Same order as in Template(), but indexed from 0: expected[1] is table 2 and expected[11] is
    // table 12. A table added to one list has to be added to the other.
    return {TableLine(kTitle),        TableLine(kBlockHead),     TableLine(kBlockRows),    TableLine(kSection2Head),
            TableLine(kSection2Rows), TableLine(kGroupedHead),   TableLine(kGroupHead),    TableLine(kGroupRows),
            TableLine(kAfterGroups1), TableLine(kAfterGroups2), TableLine(kValueHead),    TableLine(ValueTable())};
}

// The value table with the value lines in their rows of column 3.
std::string FilledValueTable(const std::vector<std::string>& values)
{
    // Table row, counted from 1, for each value line in file order. Rows 4, 7 and 8 get nothing,
    // and the last two values are swapped: the sixth, "МСК-50", lands in row 11 and the seventh,
    // "4", in row 10. There are seven entries, so `values` must not hold more than seven.
    const int rows[] = {2, 3, 5, 6, 9, 11, 10};
    Rows table = ValueTable();
    for (std::size_t i = 0; i < values.size(); ++i)
        table[rows[i] - 1][2] = values[i];
    return TableLine(table);
}

const std::vector<std::string> kValues = {"1500", "1498", "2", "0,1", "12", "МСК-50", "4"};

// GoogleTest builds a new fixture object for each test, so every test starts in its own temporary
// folder.
class GroupedBlocksProgram : public ::testing::Test {
protected:
    // Only the data file is passed as an argument. The template sits beside it under the same
    // stem, and the output takes that stem too: kpt.txt, kpt.doc, kpt.filled.docx.
    ProgramRun Fill(const std::vector<std::string>& lines, const std::string& body = Template())
    {
        WriteDocument(dir / "kpt.doc", body);
        WriteBytes(dir / "kpt.txt", DataLines(lines));
        return RunProgram("fill-grouped-blocks", {(dir / "kpt.txt").string()}, dir.path());
    }
    Tables Output() const { return TablesOf(*engine::Document::Load(dir / "kpt.filled.docx")); }

    TempDir dir;
};

// Covers short and missing records. A copied table brings the first record along, so a field that
// the new record lacks keeps the copied text: block 2's record has five fields and its sixth
// column still shows "а".
TEST_F(GroupedBlocksProgram, RepeatedBlocksAndGroupsAreCopiedAndFilledByTableNumber)
{
    // Three blocks and three groups. The third group's record has four fields, so its address
    // column keeps "д. Ивановка" from the first group. The lone "#" after the seven values ends
    // the reading, and the line after it must leave no trace.
    const ProgramRun run = Fill({
        "#1", ":ЗУ1", "50:20:0030405:1", "1;100,01;200,01;0,1;н1;а", "2;100,02;200,02;0,1;н2;б",
        "#1", ":ЗУ2", "50:20:0030405:2", "1;300,01;400,01;0,2;н1",
        "#1", ":ЗУ3", "50:20:0030405:3",  // a block without records keeps the copied first record
        "#2", "50:20:0030405:1/1", "1;чзу1;25;сервитут", "2;чзу2;30;охранная зона",
        "#3", "50:20:0030405",
        "$Точки н1-н2", "н1;н2;50:20:0030405:7;Иванов И.И.;д. Ивановка", "н2;н3;50:20:0030405:8;Петров П.П.;д. Петровка",
        "$Точки н3-н4",  // a group without records keeps the first group's first record
        "$Точки н4-н1", "н4;н1;50:20:0030405:9;Сидоров С.С.",
        "#4", ":ЗУ1", "1500", "1498", "2", "0,1", "12", "МСК-50", "4", "#", "not read"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string first_group_row = "н1|н2|50:20:0030405:7|Иванов И.И.|д. Ивановка";
    const std::string head_of_groups = "От|До|Номер|Правообладатель|Адрес";
    const std::string block_heading = "№|X|Y|Погрешность|Описание|Примечание";
    // Twenty tables: the template's twelve, two for each of the two further blocks and two for
    // each of the two further groups. The value table thus moves from number 12 to 20 and must
    // still be the one filled.
    EXPECT_EQ(Output(), (Tables{
                            TableLine(kTitle),
                            "Обозначение участка|:ЗУ1 / Кадастровый номер|50:20:0030405:1",
                            block_heading + " / 1|100,01|200,01|0,1|н1|а / 2|100,02|200,02|0,1|н2|б",
                            "Обозначение участка|:ЗУ2 / Кадастровый номер|50:20:0030405:2",
                            block_heading + " / 1|300,01|400,01|0,2|н1|а",
                            "Обозначение участка|:ЗУ3 / Кадастровый номер|50:20:0030405:3",
                            block_heading + " / 1|100,01|200,01|0,1|н1|а",
                            "Сведения о частях| / Учетный номер|50:20:0030405:1/1",
                            "№|Часть|Площадь|Характеристика / 1|чзу1|25|сервитут / 2|чзу2|30|охранная зона",
                            "Сведения о смежных участках| / Квартал|50:20:0030405",
                            "Точки|Точки н1-н2",
                            head_of_groups + " / " + first_group_row + " / н2|н3|50:20:0030405:8|Петров П.П.|д. Петровка",
                            "Точки|Точки н3-н4",
                            head_of_groups + " / " + first_group_row,
                            "Точки|Точки н4-н1",
                            head_of_groups + " / н4|н1|50:20:0030405:9|Сидоров С.С.|д. Ивановка",
                            TableLine(kAfterGroups1),
                            TableLine(kAfterGroups2),
                            "Итоговые сведения| / Участок|:ЗУ1",
                            FilledValueTable(kValues),
                        }));
}

// With no repeats nothing is copied, so the output has the same twelve tables, and indexes 0, 8
// and 9 keep the template's text.
TEST_F(GroupedBlocksProgram, OneBlockAndOneGroupFillTheTemplatesOwnTables)
{
    const ProgramRun run = Fill({"#1", ":ЗУ1", "50:20:0030405:1", "1;100;200;0,1;н1;а", "#2", "чзу", "1;чзу1;25;с",
                                 "#3", "50:20:0030405", "Xгруппа", "н1;н2;7;Иванов;Ивановка", "#4", ":ЗУ1", "1500",
                                 "1498", "2", "0,1", "12", "МСК-50", "4", "#"});
    EXPECT_EQ(run.status, 0) << run.err;
    Tables expected = TemplateTables();
    expected[1] = "Обозначение участка|:ЗУ1 / Кадастровый номер|50:20:0030405:1";
    expected[2] = "№|X|Y|Погрешность|Описание|Примечание / 1|100|200|0,1|н1|а";
    expected[3] = "Сведения о частях| / Учетный номер|чзу";
    expected[4] = "№|Часть|Площадь|Характеристика / 1|чзу1|25|с";
    expected[5] = "Сведения о смежных участках| / Квартал|50:20:0030405";
    expected[6] = "Точки|группа";  // the first header loses its first character, whatever it is
    expected[7] = "От|До|Номер|Правообладатель|Адрес / н1|н2|7|Иванов|Ивановка";
    expected[10] = "Итоговые сведения| / Участок|:ЗУ1";
    expected[11] = FilledValueTable(kValues);
    EXPECT_EQ(Output(), expected);
}

// The data stops after the second record, with no "#" line to close the section. Both records must
// still be saved, and the exit status is 1 with the section named in the error output.
TEST_F(GroupedBlocksProgram, AFileEndingInsideSection1FillsWhatIsThere)
{
    const ProgramRun run = Fill({"#1", ":ЗУ1", "50:20:0030405:1", "1;100;200;0,1;н1;а", "2;101;201;0,1;н2;б"});
    // The empty line past the end fails section 1; the empty kind reads leave K at 1.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("section 1"), std::string::npos) << run.err;
    Tables expected = TemplateTables();
    expected[1] = "Обозначение участка|:ЗУ1 / Кадастровый номер|50:20:0030405:1";
    expected[2] = "№|X|Y|Погрешность|Описание|Примечание / 1|100|200|0,1|н1|а / 2|101|201|0,1|н2|б";
    EXPECT_EQ(Output(), expected);
}

// Exit status 2 sets this case apart from a failed section, which gives 1. The output is still
// written and holds all that was filled before the error.
TEST_F(GroupedBlocksProgram, ABadKindBetweenSectionsEscapesTheJob)
{
    // Sections 1 and 2 as both cases have them.
    Tables filled = TemplateTables();
    // No case has records in section 1, so filled[2] keeps its empty data row.
    filled[1] = "Обозначение участка|a / Кадастровый номер|b";
    filled[3] = "Сведения о частях| / Учетный номер|чзу";
    filled[4] = "№|Часть|Площадь|Характеристика / 1|ч1|25|с";
    Tables with_groups = filled;
    with_groups[5] = "Сведения о смежных участках| / Квартал|кв";
    with_groups[6] = "Точки|г";
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        Tables expected;  // what was filled before the error escaped
    } cases[] = {
        {"lone # after section 2", {"#1", "a", "b", "#2", "чзу", "1;ч1;25;с", "#", "#3", "кв", "$г"}, filled},
        {"no digit after the grouped section", {"#1", "a", "b", "#2", "чзу", "1;ч1;25;с", "#3", "кв", "$г", "#x"},
         with_groups},
    };
    // Both cases run in one folder, so each output is read before the next run. The expected
    // tables differ between the cases: the groups' tables are filled only in the second.
    for (const auto& c : cases) {
        const ProgramRun run = Fill(c.lines);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_NE(run.err.find("kind digit"), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(Output(), c.expected) << c.name;
    }
}

TEST_F(GroupedBlocksProgram, ShippedExample)
{
    const fs::path example = fs::path(FILL_SOURCE_DIR) / "examples" / "grouped_blocks";
    fs::copy_file(example / "grouped_blocks.doc", dir / "grouped_blocks.doc");
    fs::copy_file(example / "grouped_blocks.txt", dir / "grouped_blocks.txt");
    const ProgramRun run = RunProgram("fill-grouped-blocks", {(dir / "grouped_blocks.txt").string()}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    auto document = engine::Document::Load(dir / "grouped_blocks.filled.docx");
    const auto template_document = engine::Document::Load(example / "grouped_blocks.doc");
    // Two further blocks and two further groups: eight tables more.
    EXPECT_EQ(document->TableCount(), template_document->TableCount() + 8);
    // Arguments are table, row and column, counted from 1. Each block takes two tables, so the
    // third block's header is table 2 + 2 * 2 = 6. The four block tables in front move the first
    // group's header from 7 to 11, which puts the second at 13 and the third at 15. The value
    // table is 12 + 8 = 20.
    EXPECT_EQ(document->CellText(2, 1, 2), ":ЗУ1");
    EXPECT_EQ(document->CellText(6, 1, 2), ":ЗУ3");
    EXPECT_EQ(document->CellText(13, 1, 2), "н3 – н5");
    EXPECT_EQ(document->CellText(15, 1, 2), "н5 – н1");
    EXPECT_EQ(document->CellText(20, 2, 3), "1512");
}

// Fixes the exact order of calls. The log knows nothing of a document's contents, so the effect on
// real tables is left to the next test.
TEST(InsertBlockCopy, CopiesTheHeaderTableThenTheFirstTwoRowsInFrontOfTableN)
{
    RecordingWordPlatform platform;
    fill::Recipe recipe;
    recipe.program = "fill-test";
    fill::TForm1 form(platform, recipe, {"fill-test", "/d/kpt.txt"});
    fill::FillJob job(form, fill::DataFile::FromBytes("", "kpt.txt"));
    fill::table_blocks::InsertBlockCopy(job, 7, 8, 9);
    // In Word's numbering unit 5 is a line, unit 1 a character, and the third argument 1 extends
    // the selection. Both halves paste alike: two paragraphs typed, one line up, paste, one
    // character deleted. Once the header is pasted it is itself table 9 and the old table 9 has
    // become 10, so the second half selects 9 again and moves down to get below the header copy.
    EXPECT_EQ(platform.log, (std::vector<std::string>{
                                "W1 ActiveDocument.Tables.Item(7).Select()",
                                "W1 Selection.Copy()",
                                "W1 ActiveDocument.Tables.Item(9).Select()",
                                "W1 Selection.MoveUp(5, 1, -)",
                                "W1 Selection.TypeParagraph()",
                                "W1 Selection.TypeParagraph()",
                                "W1 Selection.MoveUp(5, 1, -)",
                                "W1 Selection.Paste()",
                                "W1 Selection.Delete(1, 1)",
                                "W1 ActiveDocument.Tables.Item(8).Cell(1, 1).Select()",
                                "W1 Selection.SelectRow()",
                                "W1 Selection.MoveDown(5, 1, 1)",
                                "W1 Selection.Copy()",
                                "W1 ActiveDocument.Tables.Item(9).Select()",
                                "W1 Selection.MoveDown(5, 1, -)",
                                "W1 Selection.TypeParagraph()",
                                "W1 Selection.TypeParagraph()",
                                "W1 Selection.MoveUp(5, 1, -)",
                                "W1 Selection.Paste()",
                                "W1 Selection.Delete(1, 1)",
                            }));
}

// Word joins tables that have no paragraph between them, so a lost separator would show up here as
// fewer tables with more rows.
TEST(InsertBlockCopy, KeepsTheTablesApartInATemplateWithCaptions)
{
    // Tables separated by a caption, by an empty paragraph only, and by both.
    auto document = engine::Document::FromBodyXml(Para("Лист") + TableXml({{"H", "h"}}) + Para() +
                                                  TableXml({{"R"}, {"r2"}, {"r3"}}) + Para("Таблица 3") +
                                                  TableXml({{"N"}}) + Para() + TableXml({{"M"}}) + Para());
    TempDir dir;
    document->Save(dir / "kpt.doc");
    WriteBytes(dir / "kpt.txt", "");
    fill::Recipe recipe;
    recipe.program = "fill-test";
    // The first copy puts two tables in front of table 3, which moves "M" from number 4 to 6. That
    // is why the second call names 6.
    recipe.run = [](fill::FillJob& job) {
        fill::table_blocks::InsertBlockCopy(job, 1, 2, 3);  // in front of a captioned table
        fill::table_blocks::InsertBlockCopy(job, 1, 2, 6);  // in front of one after an empty paragraph
    };
    JobRun run = RunJob(recipe, dir / "kpt.txt");
    EXPECT_TRUE(run.platform->reports.empty());
    // Eight tables: the four originals and two copies of two. The copies read "R / r2" because
    // only the first two rows are taken, while the source table keeps "r3".
    EXPECT_EQ(TablesOf(run.Document()), (Tables{"H|h", "R / r2 / r3", "H|h", "R / r2", "N", "H|h", "R / r2", "M"}));
}

} // namespace
