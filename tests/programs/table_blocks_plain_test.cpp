// fill-plain-blocks run as a separate process on fixture templates.
#include "programs/table_blocks_fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace table_blocks_testing;

// Runs the program on a seven-table template with eight-column blocks and compares the saved
// tables as lines of text. Data goes from the line lists below through Fill, which writes template
// and data file and starts the program, to Output, which loads the result and so must follow it.
// The template has no table for section 3, so its lines may be read but must leave no mark on the
// output. The tests cover repeated blocks, a section cut short by an empty line, and the shipped
// example.
const Rows kTitle = {{"Сведения об уточняемых земельных участках"}};
const Rows kBlockHead = {{"Обозначение участка", ""}, {"Кадастровый номер", ""}};
const std::string kBlockHeading = "№|Xсущ|Yсущ|Xут|Yут|Погрешность|Описание|Закрепление";
const Rows kBlockRows = RowsTable({"№", "Xсущ", "Yсущ", "Xут", "Yут", "Погрешность", "Описание", "Закрепление"});
const Rows kSection2Head = {{"Части участка", ""}, {"Учетный номер", ""}};
const Rows kSection2Rows = RowsTable({"№", "Часть", "Площадь", "Характеристика"});
const Rows kValueHead = {{"Общие сведения", ""}, {"Участок", ""}};

// Eight rows: the heading and seven labelled ones, one for each value line of section 4.
Rows ValueTable()
{
    Rows rows = {{"№", "Характеристика", "Значение"}};
    for (int r = 2; r <= 8; ++r)
        rows.push_back({std::to_string(r - 1), "Характеристика " + std::to_string(r - 1), ""});
    return rows;
}

std::string Template()
{
    // An empty caption still gives a paragraph, so the two tables of a pair stay apart.
    return TemplateBody("СВЕДЕНИЯ ОБ УТОЧНЯЕМЫХ ЗЕМЕЛЬНЫХ УЧАСТКАХ",
                        {{"Лист 1", kTitle},
                         {"1. Сведения о характерных точках", kBlockHead},
                         {"", kBlockRows},
                         {"2. Сведения о частях", kSection2Head},
                         {"", kSection2Rows},
                         {"3. Общие сведения", kValueHead},
                         {"", ValueTable()}});
}

class PlainBlocksProgram : public ::testing::Test {
protected:
    ProgramRun Fill(const std::vector<std::string>& lines)
    {
        WriteDocument(dir / "kpt.doc", Template());
        WriteBytes(dir / "kpt.txt", DataLines(lines));
        return RunProgram("fill-plain-blocks", {(dir / "kpt.txt").string()}, dir.path());
    }
    Tables Output() const { return TablesOf(*engine::Document::Load(dir / "kpt.filled.docx")); }

    TempDir dir;
};

// The two short records behave differently. "н2" opens a new row, so its five missing fields stay
// empty. ":ЗУ2" reuses the row copied with the block, so its missing eighth field keeps "столб".
const std::vector<std::string> kBlocksAndSection2 = {
    "#1", ":ЗУ1", "50:20:0030405:11", "н1;1,01;2,01;1,11;2,11;0,10;межевой знак;столб", "н2;1,02;2,02",
    "#1", ":ЗУ2", "50:20:0030405:12", "н5;5,01;6,01;5,11;6,11;0,20;забор",
    "#2", "50:20:0030405:11/1", "1;чзу1;25;сервитут"};
const std::vector<std::string> kSection3 = {"#3", "кв", "$группа 1", "н1;н2;x", "$группа 2", "любая строка"};
const std::vector<std::string> kValueSection = {"#4", ":ЗУ1", "1500", "1498", "2", "0,1", "12", "МСК-50", "4", "#"};

TEST_F(PlainBlocksProgram, BlocksOfEightColumnsAndTheValueRowsWithOrWithoutSection3)
{
    Rows values = ValueTable();
    // Table row for each value in file order: the first goes to row 2, the next five to rows 4 to
    // 8, and the seventh, "4", back to row 3.
    const int rows[] = {2, 4, 5, 6, 7, 8, 3};
    // The offset 2 skips "#4" and the header line ":ЗУ1". The closing "#" is at index 9 and is
    // never reached, since i + 2 ends at 8.
    for (int i = 0; i < 7; ++i)
        values[rows[i] - 1][2] = kValueSection[static_cast<std::size_t>(i) + 2];
    const Tables expected = {
        TableLine(kTitle),
        "Обозначение участка|:ЗУ1 / Кадастровый номер|50:20:0030405:11",
        kBlockHeading + " / н1|1,01|2,01|1,11|2,11|0,10|межевой знак|столб / н2|1,02|2,02|||||",
        "Обозначение участка|:ЗУ2 / Кадастровый номер|50:20:0030405:12",
        kBlockHeading + " / н5|5,01|6,01|5,11|6,11|0,20|забор|столб",
        "Части участка| / Учетный номер|50:20:0030405:11/1",
        "№|Часть|Площадь|Характеристика / 1|чзу1|25|сервитут",
        "Общие сведения| / Участок|:ЗУ1",
        TableLine(values),
    };
    // One expected list serves both runs, which shows that section 3 changes nothing and may be
    // left out.
    for (bool with_section_3 : {true, false}) {
        std::vector<std::string> lines = kBlocksAndSection2;
        if (with_section_3)
            lines.insert(lines.end(), kSection3.begin(), kSection3.end());
        lines.insert(lines.end(), kValueSection.begin(), kValueSection.end());
        const ProgramRun run = Fill(lines);
        EXPECT_EQ(run.status, 0) << with_section_3 << run.err;
        EXPECT_EQ(Output(), expected) << "with section 3: " << with_section_3;
    }
}

// The sections before the empty line stay filled, and the failure shows as exit status 1 with
// section 3 named.
TEST_F(PlainBlocksProgram, AnEmptyLineInSection3EndsItAndTheValueSectionDoesNotRun)
{
    const ProgramRun run = Fill({"#1", ":ЗУ1", "50:20:0030405:11", "н1;1;2;3;4;5;6;7", "#2", "чзу", "1;ч;2;3", "#3",
                                 "кв", "строка", "", "строка", "#4", ":ЗУ1", "1", "2", "3", "4", "5", "6", "7", "#"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("section 3"), std::string::npos) << run.err;
    // The last two tables are still the template's, although the data goes on with a complete
    // section 4.
    EXPECT_EQ(Output(), (Tables{TableLine(kTitle), "Обозначение участка|:ЗУ1 / Кадастровый номер|50:20:0030405:11",
                                kBlockHeading + " / н1|1|2|3|4|5|6|7", "Части участка| / Учетный номер|чзу",
                                "№|Часть|Площадь|Характеристика / 1|ч|2|3", TableLine(kValueHead),
                                TableLine(ValueTable())}));
}

TEST_F(PlainBlocksProgram, ShippedExample)
{
    const fs::path example = fs::path(FILL_SOURCE_DIR) / "examples" / "plain_blocks";
    fs::copy_file(example / "plain_blocks.doc", dir / "plain_blocks.doc");
    fs::copy_file(example / "plain_blocks.txt", dir / "plain_blocks.txt");
    const ProgramRun run = RunProgram("fill-plain-blocks", {(dir / "plain_blocks.txt").string()}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    auto document = engine::Document::Load(dir / "plain_blocks.filled.docx");
    const auto template_document = engine::Document::Load(example / "plain_blocks.doc");
    // Two further blocks: four tables more.
    EXPECT_EQ(document->TableCount(), template_document->TableCount() + 4);
    // Table 6 is the third block's header, 2 + 2 * 2. Table 11 is the value table, 7 + 4, and its
    // row 3 takes the seventh value.
    EXPECT_EQ(document->CellText(6, 1, 2), "50:20:0030405:123(3)");
    EXPECT_EQ(document->CellText(11, 3, 3), "МСК-50");
}

} // namespace
