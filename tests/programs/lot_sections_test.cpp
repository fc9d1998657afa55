// fill-lot-sections and fill-lot-sections-short: twenty value lines at their bookmarks, then
// sections "7" to "10" with the heading lines of "7" and "9", each into its deliverable's tables.
#include "recipes/lot_sections/lot_sections.h"
#include "support/body_xml.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;
using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// Where a deliverable's template takes each section.
struct Deliverable {
    const char* name;
    const fill::Recipe& recipe;
    int tables;
    int heading7, records7, columns7;
    std::optional<int> records8;  // none: section 8 is discarded
    int heading9, records9, records10;
};
const Deliverable kFull{"fill-lot-sections", fill::lot_sections::kRecipe, 18, 7, 9, 5, 12, 13, 15, 18};
const Deliverable kShort{"fill-lot-sections-short", fill::lot_sections::kShortRecipe, 10, 3, 5, 6, std::nullopt, 7, 9, 10};
const Deliverable* const kDeliverables[] = {&kFull, &kShort};

// The bookmarks each value line goes to, by line number.
const std::map<int, std::vector<std::string>> kValueBookmarks = {
    {2, {"NameLot", "NameLot2", "NameLot3", "NameLot4"}},
    {3, {"AddressLot", "AddressLot2", "AddressLot3", "AddressLot4", "AddressLot5"}},
    {4, {"KadUses", "KadUses2"}}, {5, {"UsesPod"}}, {6, {"KadInName"}}, {7, {"KadInAtestat"}}, {8, {"OGRN"}},
    {9, {"KadInAdres"}}, {11, {"KadInFIO"}}, {13, {"Post"}}, {18, {"AreaLot"}}, {20, {"deltaP"}}};

Row Header(int columns)
{
    Row header;
    for (int c = 1; c <= columns; ++c)
        header.push_back("гр. " + std::to_string(c));
    return header;
}

// What each of the deliverable's tables holds in the template: a heading table of one row
// ("Заголовок", empty cell), a records table (header row and an empty row), or a table never written.
std::vector<Rows> TemplateTables(const Deliverable& d)
{
    std::vector<Rows> tables;
    for (int t = 1; t <= d.tables; ++t) {
        std::optional<int> columns;
        if (t == d.records7)
            columns = d.columns7;
        else if (d.records8 && t == *d.records8)
            columns = 3;
        else if (t == d.records9)
            columns = 7;
        else if (t == d.records10)
            columns = 4;
        if (t == d.heading7 || t == d.heading9)
            tables.push_back({{"Заголовок", ""}});
        else if (columns)
            tables.push_back({Header(*columns), Row(*columns)});
        else
            tables.push_back({{"Таблица " + std::to_string(t)}});
    }
    return tables;
}

// Every bookmark (but those in `absent`) in a labelled paragraph, then the tables.
std::string Template(const Deliverable& d, const std::vector<std::string>& absent = {})
{
    std::string body;
    int id = 0;
    for (const auto& [line, names] : kValueBookmarks)
        for (const std::string& name : names)
            if (std::find(absent.begin(), absent.end(), name) == absent.end())
                body += BookmarkPara(name + ": ", name, ++id);
    for (const Rows& table : TemplateTables(d))
        body += TableXml(table) + Para();
    return body;
}

std::string LineValue(int line) { return "строка " + std::to_string(line); }

std::string ValueLines(int count = 20)
{
    std::string data;
    for (int line = 1; line <= count; ++line)
        data += LineValue(line) + "\r\n";
    return data;
}

// What the sections put into the tables: heading cells and record rows as typed.
struct Filled {
    std::optional<std::string> heading7, heading9;
    Rows rows7, rows8, rows9, rows10;
};

std::vector<Rows> ExpectedTables(const Deliverable& d, const Filled& f)
{
    std::vector<Rows> tables = TemplateTables(d);
    const auto heading = [&](int t, const std::optional<std::string>& text) {
        if (text)
            tables[t - 1][0][1] = *text;
    };
    const auto records = [&](int t, const Rows& rows) {
        if (rows.empty())
            return;
        tables[t - 1].resize(1);
        tables[t - 1].insert(tables[t - 1].end(), rows.begin(), rows.end());
    };
    heading(d.heading7, f.heading7);
    heading(d.heading9, f.heading9);
    records(d.records7, f.rows7);
    if (d.records8)
        records(*d.records8, f.rows8);
    records(d.records9, f.rows9);
    records(d.records10, f.rows10);
    return tables;
}

// The first `columns` fields of a record, empty ones for those it lacks.
Row Cells(Row fields, int columns)
{
    fields.resize(columns);
    return fields;
}

class LotSections : public ::testing::Test {
protected:
    JobRun Fill(const Deliverable& d, const std::string& data, const std::string& body)
    {
        WriteDocument(dir / "lot.doc", body);
        WriteBytes(dir / "lot.txt", Cp1251(data));
        return RunJob(d.recipe, dir / "lot.txt");
    }
    JobRun Fill(const Deliverable& d, const std::string& data) { return Fill(d, data, Template(d)); }

    static void ExpectTables(JobRun& run, const Deliverable& d, const Filled& f, const std::string& label)
    {
        engine::Document& document = run.Document();
        const std::vector<Rows> expected = ExpectedTables(d, f);
        ASSERT_EQ(document.TableCount(), d.tables) << label;
        for (int t = 1; t <= d.tables; ++t)
            EXPECT_EQ(TableTexts(document, t), expected[t - 1]) << label << ", table " << t;
    }

    TempDir dir;
};

TEST_F(LotSections, EachValueLineGoesToAllItsBookmarksInOrder)
{
    for (const Deliverable* d : kDeliverables) {
        JobRun run = Fill(*d, ValueLines() + "#7\r\n\r\n#\r\n#8\r\n#\r\n#9\r\n\r\n#\r\n#10\r\n#\r\n");
        EXPECT_EQ(run.form->SwallowedErrors(), 0) << d->name;
        for (const auto& [line, names] : kValueBookmarks)
            for (const std::string& name : names)
                EXPECT_EQ(run.Document().BookmarkParagraphText(name), name + ": " + LineValue(line)) << d->name;
        ExpectTables(run, *d, {"", "", {}, {}, {}, {}}, d->name);
    }
}

TEST_F(LotSections, MissingBookmarksAreSkipped)
{
    std::vector<std::string> absent;
    for (const auto& [line, names] : kValueBookmarks)
        for (const std::string& name : names)
            if (name != "NameLot" && name != "AddressLot3")
                absent.push_back(name);
    JobRun run = Fill(kFull, ValueLines() + "#7\r\nз\r\n#\r\n#8\r\n#\r\n#9\r\nи\r\n#\r\n#10\r\n#\r\n",
                      Template(kFull, absent));
    EXPECT_EQ(run.form->SwallowedErrors(), 0);
    EXPECT_EQ(run.Document().BookmarkNames(), (std::vector<std::string>{"NameLot", "AddressLot3"}));
    EXPECT_EQ(run.Document().BookmarkParagraphText("NameLot"), "NameLot: " + LineValue(2));
    EXPECT_EQ(run.Document().BookmarkParagraphText("AddressLot3"), "AddressLot3: " + LineValue(3));
    ExpectTables(run, kFull, {"з", "и", {}, {}, {}, {}}, "two bookmarks");
}

TEST_F(LotSections, SectionsSevenToTenFillTheirTables)
{
    const Row point1 = {"н1", "472315.42", "2186904.17", "0.10", "металлический штырь", "лишнее", "7-е", "8-е"};
    const Row point2 = {"н2", "472338.05"};
    const Row part = {"н1", "н2", "52.51"};
    const Row limit = {"1", "н1", "472315.42", "2186904.17", "0.10", "Метод спутниковых измерений", "Mt = 0.10", "8-е"};
    const Row border = {"н1", "н2", "52.51", "по забору", "5-е", "6-е", "7-е"};
    const auto join = [](const Row& fields) {
        std::string line;
        for (const auto& field : fields)
            line += (line.empty() ? "" : ";") + field;
        return line;
    };
    struct Case {
        const char* label;
        std::string sections;  // from line 21 on
        std::optional<std::string> heading7, heading9;
        Rows rows7, rows8, rows9, rows10;  // as split, before columns are cut
    } cases[] = {
        {"each section with its header and end marker",
         "#7\r\nМСК-50, зона 2\r\n" + join(point1) + "\r\n" + join(point2) + "\r\n#\r\n#8\r\n" + join(part) +
             "\r\n#\r\n#9\r\nЧасть 1\r\n" + join(limit) + "\r\n#\r\n#10\r\n" + join(border) + "\r\n" + join(part) + "\r\n#\r\n",
         "МСК-50, зона 2", "Часть 1", {point1, point2}, {part}, {limit}, {border, part}},
        {"end markers that open the next section",
         "#7\r\nМСК-50\r\n" + join(point2) + "\r\n#8\r\n" + join(part) + "\r\n#9\r\nЧасть 2\r\n#10\r\n" + join(border) +
             "\r\n#\r\n",
         "МСК-50", "Часть 2", {point2}, {part}, {}, {border}},
        {"heading lines that are empty or begin with \"#\"",
         "#7\r\n#ЗУ1\r\n" + join(point2) + "\r\n#\r\n#8\r\n#\r\n#9\r\n\r\n" + join(limit) + "\r\n#\r\n#10\r\n#\r\n",
         "#ЗУ1", "", {point2}, {}, {limit}, {}},
        {"headers with extra characters, other lines passed over",
         "прочее\r\n#75\r\nМСК\r\n" + join(point2) + "\r\n#\r\nтекст\r\n#8 части\r\n#\r\n#1\r\n#9x\r\nЧ\r\n#\r\n#1\r\n"
             "н1;н2\r\n#10\r\n" + join(border) + "\r\n#\r\n",
         "МСК", "Ч", {point2}, {}, {}, {border}},
    };
    for (const Deliverable* d : kDeliverables) {
        for (const Case& c : cases) {
            const std::string label = std::string(d->name) + ", " + c.label;
            JobRun run = Fill(*d, ValueLines() + c.sections);
            EXPECT_FALSE(run.escaped) << label;
            EXPECT_EQ(run.form->SwallowedErrors(), 0) << label;
            Filled filled{c.heading7, c.heading9, {}, {}, {}, {}};
            for (const Row& r : c.rows7)
                filled.rows7.push_back(Cells(r, d->columns7));
            for (const Row& r : c.rows8)
                filled.rows8.push_back(Cells(r, 3));
            for (const Row& r : c.rows9)
                filled.rows9.push_back(Cells(r, 7));
            for (const Row& r : c.rows10)
                filled.rows10.push_back(Cells(r, 4));
            ExpectTables(run, *d, filled, label);
        }
    }
}

TEST_F(LotSections, ShortVariantReadsSectionEightWithoutWriting)
{
    // Records of section 8 never reach the document; table 9 takes section 9's.
    JobRun run = Fill(kShort, ValueLines() + "#7\r\nМСК\r\n#8\r\nн1;н2;52.51\r\nн2;н3;12.00\r\n#9\r\nЧасть\r\nа;б\r\n#\r\n"
                                             "#10\r\n#\r\n");
    EXPECT_EQ(run.form->SwallowedErrors(), 0);
    ExpectTables(run, kShort, {"МСК", "Часть", {}, {}, {Cells({"а", "б"}, 7)}, {}}, "discarded");
    EXPECT_EQ(run.Document().MainPartXml().find("52.51"), std::string::npos);

    // An empty line among them is still a data error, which ends the recipe before section 9.
    JobRun empty = Fill(kShort, ValueLines() + "#7\r\nМСК\r\n#8\r\nн1;н2\r\n\r\n#9\r\nЧасть\r\nа;б\r\n#\r\n#10\r\n#\r\n");
    ASSERT_EQ(empty.platform->reports.size(), 1u);
    EXPECT_NE(empty.platform->reports[0].find("empty line"), std::string::npos) << empty.platform->reports[0];
    ExpectTables(empty, kShort, {"МСК", std::nullopt, {}, {}, {}, {}}, "empty line in section 8");
}

TEST_F(LotSections, EarlyEnds)
{
    struct Case {
        const char* label;
        std::string data;
        int swallowed;
        Filled filled;
    } cases[] = {
        // Line 21's end-of-data check ends the job; the value lines read as far as there were any.
        {"data ending within the value lines", ValueLines(5), 0, Filled{}},
        {"section 9 missing", ValueLines() + "#7\r\nМСК\r\nн1;1;2\r\n#\r\n#8\r\n#\r\n#10\r\nа\r\n#\r\n", 0,
         {"МСК", std::nullopt, {{"н1", "1", "2", "", "", ""}}, {}, {}, {}}},
        {"empty line 21", ValueLines() + "\r\n#7\r\nМСК\r\n#\r\n", 1, Filled{}},
        {"empty line where a record is expected", ValueLines() + "#7\r\nМСК\r\nн1\r\n\r\nн2\r\n#\r\n", 1,
         {"МСК", std::nullopt, {{"н1", "", "", "", "", ""}}, {}, {}, {}}},
    };
    for (const Deliverable* d : kDeliverables) {
        for (Case c : cases) {
            const std::string label = std::string(d->name) + ", " + c.label;
            JobRun run = Fill(*d, c.data);
            EXPECT_FALSE(run.escaped) << label;
            EXPECT_EQ(run.form->SwallowedErrors(), c.swallowed) << label;
            for (Row& row : c.filled.rows7)
                row.resize(d->columns7);
            ExpectTables(run, *d, c.filled, label);
        }
    }
    JobRun short_file = Fill(kFull, ValueLines(5));
    EXPECT_EQ(short_file.Document().BookmarkParagraphText("UsesPod"), "UsesPod: " + LineValue(5));
    EXPECT_EQ(short_file.Document().BookmarkParagraphText("KadInName"), "KadInName: ");
    EXPECT_EQ(short_file.Document().BookmarkParagraphText("deltaP"), "deltaP: ");
}

TEST_F(LotSections, HeadingTableWithoutASecondCellFailsAsAProgramError)
{
    std::vector<Rows> tables = TemplateTables(kShort);
    tables[kShort.heading7 - 1] = {{"Заголовок"}};
    std::string body;
    for (const Rows& table : tables)
        body += TableXml(table) + Para();
    WriteDocument(dir / "lot.doc", body);
    WriteBytes(dir / "lot.txt", Cp1251(ValueLines() + "#7\r\nМСК\r\n#\r\n"));
    const ProgramRun run = RunProgram("fill-lot-sections-short", {(dir / "lot.txt").string()}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("table 3 has no cell (1, 2)"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::exists(dir / "lot.filled.docx"));
}

TEST(LotSectionsExamples, ShippedExamplesFillCompletely)
{
    for (const Deliverable* d : kDeliverables) {
        const std::string name = std::string(d->name).substr(5);  // "lot-sections..."
        std::string folder = name;
        std::replace(folder.begin(), folder.end(), '-', '_');
        TempDir dir;
        const fs::path example = fs::path(FILL_SOURCE_DIR) / "examples" / folder;
        fs::copy_file(example / (folder + ".doc"), dir / (folder + ".doc"));
        fs::copy_file(example / (folder + ".txt"), dir / (folder + ".txt"));
        const ProgramRun run = RunProgram(d->name, {(dir / (folder + ".txt")).string()}, dir.path());
        EXPECT_EQ(run.status, 0) << d->name << ": " << run.err;
        auto document = engine::Document::Load(dir / (folder + ".filled.docx"));
        EXPECT_EQ(document->BookmarkParagraphText("NameLot"), "Земельный участок :ЗУ1") << d->name;
        for (const char* name_bookmark : {"NameLot2", "NameLot3", "NameLot4"})
            EXPECT_EQ(document->BookmarkParagraphText(name_bookmark), ":ЗУ1") << d->name;
        for (const char* address : {"AddressLot2", "AddressLot3", "AddressLot4", "AddressLot5"})
            EXPECT_EQ(document->BookmarkParagraphText(address),
                      "Московская область, Одинцовский городской округ, д. Ивановка, ул. Луговая, з/у 12")
                << d->name;
        EXPECT_EQ(document->BookmarkParagraphText("deltaP"), "12") << d->name;
        ASSERT_EQ(document->TableCount(), d->tables) << d->name;
        EXPECT_EQ(document->CellText(d->heading7, 1, 2), "МСК-50, зона 2") << d->name;
        EXPECT_EQ(document->CellText(d->heading9, 1, 2), ":ЗУ1/чзу1") << d->name;
        // Record tables: header, column numbers, then the records.
        const Rows points = TableTexts(*document, d->records7);
        ASSERT_EQ(points.size(), 7u) << d->name;
        EXPECT_EQ(points[4], Cells({"н3", "472313,91", "2186962,88", "0,10", "деревянный столб",
                                    "Метод спутниковых геодезических измерений"},
                                   d->columns7))
            << d->name;
        if (d->records8) {
            const Rows parts = TableTexts(*document, *d->records8);
            ASSERT_EQ(parts.size(), 6u);
            EXPECT_EQ(parts[5], Row({"н4", "н1", "26,78"}));
        } else {
            EXPECT_EQ(document->MainPartXml().find("26,78"), std::string::npos);
        }
        const Rows part_points = TableTexts(*document, d->records9);
        ASSERT_EQ(part_points.size(), 4u) << d->name;
        EXPECT_EQ(part_points[3], Row({"н6", "472327,84", "2186931,25", "0,10",
                                       "Метод спутниковых геодезических измерений", "Mt = 0,10",
                                       "закрепление отсутствует"}))
            << d->name;
        const Rows borders = TableTexts(*document, d->records10);
        ASSERT_EQ(borders.size(), 4u) << d->name;
        EXPECT_EQ(borders[2], Row({"н5", "н6", "18,00", "по оси воздушной линии электропередачи"})) << d->name;
    }
}

} // namespace
