// fill-group-value-rows run as a separate process on fixture templates.
#include "programs/table_blocks_fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace table_blocks_testing;

const Rows kTitle = {{"Сведения о земельных участках"}};
const Rows kQuarter = {{"Кадастровый квартал", ""}};
const Rows kGroupHead = {{"Смежный участок", ""}};
const std::string kGroupHeading = "От|До|Кадастровый номер|Правообладатель|Адрес";
const Rows kGroupRows = RowsTable({"От", "До", "Кадастровый номер", "Правообладатель", "Адрес"});
const Rows kValueHead = {{"Итоговые сведения", ""}, {"Участок", ""}};
const Rows kUntouched = {{"Сведения о согласовании"}};
const std::string kTrailingHeading = "№|Документ|Дата|Номер|Орган";
const Rows kTrailingRows = RowsTable({"№", "Документ", "Дата", "Номер", "Орган"});

Rows ValueTable(const std::vector<std::string>& values = {})
{
    Rows rows = {{"№", "Показатель", "Значение"}};
    for (int r = 2; r <= 8; ++r)
        rows.push_back({std::to_string(r - 1), "Показатель " + std::to_string(r - 1),
                        values.empty() ? "" : values[static_cast<std::size_t>(r - 2)]});
    return rows;
}

std::string Template()
{
    return TemplateBody("АКТ СОГЛАСОВАНИЯ МЕСТОПОЛОЖЕНИЯ ГРАНИЦ",
                        {{"Лист 1", kTitle},
                         {"1. Квартал", kQuarter},
                         {"2. Смежные участки", kGroupHead},
                         {"", kGroupRows},
                         {"3. Итог", kValueHead},
                         {"", ValueTable()},
                         {"4. Согласование", kUntouched},
                         {"5. Документы", kTrailingRows}});
}

const std::vector<std::string> kValues = {"1500", "1498", "2", "0,1", "12", "МСК-50", "4"};

// Two groups, the second without a fifth field, and the value section up to section 5's header.
std::vector<std::string> GroupsAndValues()
{
    std::vector<std::string> lines = {"#3", "50:20:0030405",
                                      "$50:20:0030405:7", "н1;н2;50:20:0030405:7;Иванов И.И.;д. Ивановка",
                                      "н2;н3;50:20:0030405:7;Иванов И.И.;д. Ивановка",
                                      "$50:20:0030405:8", "н3;н1;50:20:0030405:8;Петров П.П.",
                                      "#4", ":ЗУ1"};
    lines.insert(lines.end(), kValues.begin(), kValues.end());
    lines.push_back("#5");
    lines.push_back("Перечень документов");
    return lines;
}

// The tables of the template after GroupsAndValues, then section 5's table as given.
Tables GroupsAndValuesTables(const std::string& trailing_rows)
{
    const std::string first_record = "н1|н2|50:20:0030405:7|Иванов И.И.|д. Ивановка";
    return {TableLine(kTitle),
            "Кадастровый квартал|50:20:0030405",
            "Смежный участок|50:20:0030405:7",
            kGroupHeading + " / " + first_record + " / н2|н3|50:20:0030405:7|Иванов И.И.|д. Ивановка",
            "Смежный участок|50:20:0030405:8",
            kGroupHeading + " / н3|н1|50:20:0030405:8|Петров П.П.|д. Ивановка",
            "Итоговые сведения| / Участок|:ЗУ1",
            TableLine(ValueTable(kValues)),
            TableLine(kUntouched),
            trailing_rows};
}

class GroupValueRowsProgram : public ::testing::Test {
protected:
    ProgramRun Fill(const std::string& data)
    {
        WriteDocument(dir / "akt.doc", Template());
        WriteBytes(dir / "akt.txt", data);
        return RunProgram("fill-group-value-rows", {(dir / "akt.txt").string()}, dir.path());
    }
    Tables Output() const { return TablesOf(*engine::Document::Load(dir / "akt.filled.docx")); }

    TempDir dir;
};

TEST_F(GroupValueRowsProgram, GroupsValuesAndTrailingRowsToTheEndOfTheFile)
{
    const std::string two_records = kTrailingHeading + " / 1|Постановление|01.02.2024|15|Администрация / 2|Приказ|03.04.2024|7|Комитет";
    struct Case {
        const char* name;
        std::string tail;  // after the two records of section 5
        int status;
        std::string trailing_rows;
    } cases[] = {
        {"a last # line", "\r\n#\r\n", 0, two_records},
        {"a last record line", "\r\n", 0, two_records},
        {"a last record without a line break", "", 0, two_records},
        // A "#" line that is not the last adds no row and is then typed into a row that is not there.
        {"a # line before more lines", "\r\n#\r\n3;Распоряжение\r\n", 1, two_records},
    };
    for (const auto& c : cases) {
        const ProgramRun run =
            Fill(DataLines(GroupsAndValues()) +
                 Cp1251("1;Постановление;01.02.2024;15;Администрация\r\n2;Приказ;03.04.2024;7;Комитет" + c.tail));
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_EQ(Output(), GroupsAndValuesTables(c.trailing_rows)) << c.name;
    }
}

TEST_F(GroupValueRowsProgram, ABadKindAfterTheGroupsEscapes)
{
    const ProgramRun run = Fill(DataLines({"#3", "кв", "$г1", "н1;н2;кн;ФИО;адрес", "#", "#4", "x"}));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("kind digit"), std::string::npos) << run.err;
    EXPECT_EQ(Output(), (Tables{TableLine(kTitle), "Кадастровый квартал|кв", "Смежный участок|г1",
                                kGroupHeading + " / н1|н2|кн|ФИО|адрес", TableLine(kValueHead),
                                TableLine(ValueTable()), TableLine(kUntouched), TableLine(kTrailingRows)}));
}

TEST_F(GroupValueRowsProgram, ShippedExample)
{
    const fs::path example = fs::path(FILL_SOURCE_DIR) / "examples" / "group_value_rows";
    fs::copy_file(example / "group_value_rows.doc", dir / "group_value_rows.doc");
    fs::copy_file(example / "group_value_rows.txt", dir / "group_value_rows.txt");
    const ProgramRun run = RunProgram("fill-group-value-rows", {(dir / "group_value_rows.txt").string()}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    auto document = engine::Document::Load(dir / "group_value_rows.filled.docx");
    // Two further groups: four tables more.
    EXPECT_EQ(document->TableCount(), engine::Document::Load(example / "group_value_rows.doc")->TableCount() + 4);
    EXPECT_EQ(document->CellText(7, 1, 2), "50:20:0030405:47");
    EXPECT_EQ(document->CellText(12, 3, 2), "Выписка из ЕГРН");
}

} // namespace
