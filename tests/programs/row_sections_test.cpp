// fill-row-sections and fill-row-sections-bare run as separate processes on fixture templates.
#include "programs/table_blocks_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace table_blocks_testing;

const Rows kBlockHead = {{"Сведения о границах", ""}, {"Участок", ""}};
const Rows kBlockRows = RowsTable({"№", "X", "Y", "Погрешность", "Описание"});
const Rows kSection2Head = {{"Сведения о частях", ""}, {"Участок", ""}};
const Rows kSection2Rows = RowsTable({"№", "Часть", "Площадь", "Характеристика"});
const Rows kSection3Head = {{"Сведения об ограничениях", ""}, {"Участок", ""}};
const Rows kSection3Rows = RowsTable({"№", "Зона", "Площадь", "Документ"});
const std::string kBlockHeading = "№|X|Y|Погрешность|Описание";

std::string Template()
{
    return TemplateBody("МЕЖЕВОЙ ПЛАН. СВЕДЕНИЯ ОБ УТОЧНЯЕМЫХ УЧАСТКАХ",
                        {{"Таблица 1", kBlockHead},
                         {"Таблица 2. Координаты", kBlockRows},
                         {"Таблица 3", kSection2Head},
                         {"Таблица 4. Части", kSection2Rows},
                         {"Таблица 5", kSection3Head},
                         {"Таблица 6. Ограничения", kSection3Rows}});
}

class RowSectionsProgram : public ::testing::Test {
protected:
    ProgramRun Fill(const std::string& program, const std::string& data)
    {
        WriteDocument(dir / "plan.doc", Template());
        WriteBytes(dir / "plan.txt", data);
        return RunProgram(program, {(dir / "plan.txt").string()}, dir.path());
    }
    Tables Output() const { return TablesOf(*engine::Document::Load(dir / "plan.filled.docx")); }

    TempDir dir;
};

const std::vector<std::string> kTwoBlocksAndSection2 = {
    "#1", "н1;10,01;20,01;0,1;столб", "н2;10,02;20,02;0,1;столб", "#1", "н3;30,01;40,01;0,2",
    "#2", "50:20:0030405:1", "1;чзу1;25;сервитут"};

TEST_F(RowSectionsProgram, RepeatedBlocksThenTwoHeaderAndRowsSections)
{
    const Tables expected = {
        TableLine(kBlockHead),
        kBlockHeading + " / н1|10,01|20,01|0,1|столб / н2|10,02|20,02|0,1|столб",
        TableLine(kBlockHead),
        kBlockHeading + " / н3|30,01|40,01|0,2|столб",
        "Сведения о частях| / Участок|50:20:0030405:1",
        "№|Часть|Площадь|Характеристика / 1|чзу1|25|сервитут",
        "Сведения об ограничениях| / Участок|50:20:0030405:1",
        "№|Зона|Площадь|Документ / 1|ЗОУИТ 50.20.2.1|120|постановление / 2|ЗОУИТ 50.20.2.2|15|приказ",
    };
    // Section 3 ends at an end marker, or at the end of the file after its last record, with
    // or without a line break after it.
    for (const std::string ending : {"\r\n#\r\n", "\r\n", ""}) {
        std::vector<std::string> lines = kTwoBlocksAndSection2;
        lines.insert(lines.end(), {"#3", "50:20:0030405:1", "1;ЗОУИТ 50.20.2.1;120;постановление"});
        const ProgramRun run = Fill("fill-row-sections", DataLines(lines) + Cp1251("2;ЗОУИТ 50.20.2.2;15;приказ") + ending);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Output(), expected) << "ending of " << ending.size() << " bytes";
    }
}

TEST_F(RowSectionsProgram, AFileStartingWithSection2SkipsSection1)
{
    const ProgramRun run = Fill("fill-row-sections", DataLines({"#2", "50:20:0030405:1", "1;чзу1;25;сервитут", "#3",
                                                                "50:20:0030405:1", "1;ЗОУИТ;120;постановление", "#"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Output(), (Tables{TableLine(kBlockHead), TableLine(kBlockRows),
                                "Сведения о частях| / Участок|50:20:0030405:1",
                                "№|Часть|Площадь|Характеристика / 1|чзу1|25|сервитут",
                                "Сведения об ограничениях| / Участок|50:20:0030405:1",
                                "№|Зона|Площадь|Документ / 1|ЗОУИТ|120|постановление"}));
}

TEST_F(RowSectionsProgram, ALoneHashWhereTheKindIsReadAfterSection2Escapes)
{
    for (const char* program : {"fill-row-sections", "fill-row-sections-bare"}) {
        const ProgramRun run = Fill(program, DataLines({"#1", "н1;1;2;3;4", "#2", "кн", "1;ч;2;3", "#", "#3", "x"}));
        EXPECT_EQ(run.status, 2) << program;
        EXPECT_NE(run.err.find("kind digit"), std::string::npos) << program << ": " << run.err;
        EXPECT_EQ(Output(), (Tables{TableLine(kBlockHead), kBlockHeading + " / н1|1|2|3|4",
                                    "Сведения о частях| / Участок|кн", "№|Часть|Площадь|Характеристика / 1|ч|2|3",
                                    TableLine(kSection3Head), TableLine(kSection3Rows)}))
            << program;
    }
}

TEST_F(RowSectionsProgram, TheBareVariantTakesSection3sFirstLineAsARecord)
{
    std::vector<std::string> lines = kTwoBlocksAndSection2;
    lines.insert(lines.end(), {"#3", "50:20:0030405:1", "1;ЗОУИТ 50.20.2.1;120;постановление"});
    const ProgramRun run = Fill("fill-row-sections-bare", DataLines(lines));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Output(), (Tables{TableLine(kBlockHead), kBlockHeading + " / н1|10,01|20,01|0,1|столб / н2|10,02|20,02|0,1|столб",
                                TableLine(kBlockHead), kBlockHeading + " / н3|30,01|40,01|0,2|столб",
                                "Сведения о частях| / Участок|50:20:0030405:1",
                                "№|Часть|Площадь|Характеристика / 1|чзу1|25|сервитут", TableLine(kSection3Head),
                                "№|Зона|Площадь|Документ / 50:20:0030405:1||| / 1|ЗОУИТ 50.20.2.1|120|постановление"}));
}

TEST_F(RowSectionsProgram, ShippedExamples)
{
    struct Case {
        const char* name;
        int added_tables;
        int table;  // a cell that only a complete fill writes
        int row;
        const char* text;
    } cases[] = {
        {"row_sections", 2, 8, 3, "Проект планировки территории"},
        {"row_sections_bare", 2, 8, 2, "ЗОУИТ 50:20-6.112"},
    };
    for (const auto& c : cases) {
        const fs::path example = fs::path(FILL_SOURCE_DIR) / "examples" / c.name;
        const std::string name = c.name;
        fs::copy_file(example / (name + ".doc"), dir / (name + ".doc"));
        fs::copy_file(example / (name + ".txt"), dir / (name + ".txt"));
        std::string program = "fill-" + name;
        std::replace(program.begin(), program.end(), '_', '-');
        const ProgramRun run = RunProgram(program, {(dir / (name + ".txt")).string()}, dir.path());
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        auto document = engine::Document::Load(dir / (name + ".filled.docx"));
        EXPECT_EQ(document->TableCount(), engine::Document::Load(example / (name + ".doc"))->TableCount() + c.added_tables)
            << name;
        EXPECT_EQ(document->CellText(c.table, c.row, 4), c.text) << name;
    }
}

} // namespace
