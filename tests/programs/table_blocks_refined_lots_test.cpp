// fill-refined-lots: its fill job run in this process with the lot template in a folder of the
// test's own, its Word calls, and the program on its shipped example.
#include "support/bounded_run.h"
#include "programs/table_blocks_fixtures.h"

#include "recipes/table_blocks/table_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace {

using namespace table_blocks_testing;
using fill::table_blocks::kLotTemplateDocument;
using fill::table_blocks::kRefinedLots;

const Rows kTitle = {{"Кадастровый план территории. Уточняемые участки"}};
const Rows kBlockHead = {{"Обозначение участка", ""}, {"Кадастровый номер", ""}};
const std::string kBlockHeading = "№|Xсущ|Yсущ|Xут|Yут|Погрешность|Описание|Закрепление";
const Rows kBlockRows = RowsTable({"№", "Xсущ", "Yсущ", "Xут", "Yут", "Погрешность", "Описание", "Закрепление"});
const Rows kSection2Head = {{"Части участка", ""}, {"Учетный номер", ""}};
const Rows kSection2Rows = RowsTable({"№", "Часть", "Площадь", "Характеристика"});
const Rows kValueHead = {{"Общие сведения", ""}, {"Участок", ""}};
const Rows kNeighbours = {{"Сведения о смежных участках"}};
const Rows kAgreement = {{"Акт согласования"}};

Rows ValueTable(const std::vector<std::string>& values = {})
{
    Rows rows = {{"№", "Характеристика", "Значение"}};
    for (int r = 2; r <= 13; ++r)
        rows.push_back({std::to_string(r - 1), "Характеристика " + std::to_string(r - 1),
                        values.empty() ? "" : values[static_cast<std::size_t>(r - 2)]});
    return rows;
}

// One lot's eight tables under their captions.
std::vector<std::pair<std::string, Rows>> LotTables()
{
    return {{"1. Характерные точки", kBlockHead}, {"", kBlockRows},          {"2. Части", kSection2Head},
            {"", kSection2Rows},                  {"3. Общие сведения", kValueHead}, {"", ValueTable()},
            {"4. Смежные участки", kNeighbours},  {"5. Согласование", kAgreement}};
}

// Lot n's lines with one block; `end` follows its twelfth value.
std::vector<std::string> Lot(int n)
{
    const std::string id = std::to_string(n);
    std::vector<std::string> lines = {"#1", ":ЗУ" + id, "50:20:0030405:" + id, "н1;" + id + ";2;3;4;5;6;7",
                                      "#2", "чзу" + id, "1;ч" + id + ";25;с", "#3", "кв", "$г", "#4", ":ЗУ" + id};
    for (int v = 1; v <= 12; ++v)
        lines.push_back(id + "." + std::to_string(v));
    return lines;
}

std::vector<std::string> LotValues(int n)
{
    std::vector<std::string> values;
    for (int v = 1; v <= 12; ++v)
        values.push_back(std::to_string(n) + "." + std::to_string(v));
    return values;
}

// Lot n's eight tables as the one-block lot of Lot(n) fills them.
Tables FilledLot(int n)
{
    const std::string id = std::to_string(n);
    return {"Обозначение участка|:ЗУ" + id + " / Кадастровый номер|50:20:0030405:" + id,
            kBlockHeading + " / н1|" + id + "|2|3|4|5|6|7",
            "Части участка| / Учетный номер|чзу" + id,
            "№|Часть|Площадь|Характеристика / 1|ч" + id + "|25|с",
            "Общие сведения| / Участок|:ЗУ" + id,
            TableLine(ValueTable(LotValues(n))),
            TableLine(kNeighbours),
            TableLine(kAgreement)};
}

// The program's folder is the test's: the lot template is looked for there.
class FolderPlatform : public RecordingPlatform {
public:
    explicit FolderPlatform(fs::path folder) : folder_(std::move(folder)) {}
    fs::path ExecutableFolder() const override { return folder_; }

private:
    fs::path folder_;
};

class RefinedLotsJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(dir / "bin");
        WriteDocument(dir / "bin" / std::string(kLotTemplateDocument), TemplateBody("Лист уточняемого участка", LotTables()));
        auto target = LotTables();
        target.insert(target.begin(), {"Лист 1", kTitle});
        WriteDocument(dir / "kpt.doc", TemplateBody("КАДАСТРОВЫЙ ПЛАН ТЕРРИТОРИИ", target));
    }

    // Runs the fill job on the lines, as FormCreate does; an escaped error is kept in `escaped`.
    void Run(const std::vector<std::string>& lines)
    {
        WriteBytes(dir / "kpt.txt", DataLines(lines));
        form.reset();
        platform = std::make_unique<FolderPlatform>(dir / "bin");
        form = std::make_unique<fill::TForm1>(*platform, kRefinedLots,
                                              std::vector<std::string>{"fill-refined-lots", (dir / "kpt.txt").string()});
        try {
            form->FormCreate();
        } catch (const std::exception& error) {
            escaped = error.what();
        }
    }
    engine::Document* Opened(fill::WordApplication* word, const fs::path& file)
    {
        return static_cast<fill::EngineWordApplication*>(word)->FindDocument(file);
    }
    Tables Target() { return TablesOf(*Opened(&form->WordApplication1, dir / "kpt.doc")); }
    Tables Expected(std::initializer_list<int> lots)
    {
        Tables tables = {TableLine(kTitle)};
        for (int n : lots) {
            const Tables lot = FilledLot(n);
            tables.insert(tables.end(), lot.begin(), lot.end());
        }
        return tables;
    }

    TempDir dir;
    std::unique_ptr<FolderPlatform> platform;
    std::unique_ptr<fill::TForm1> form;
    std::optional<std::string> escaped;
};

TEST_F(RefinedLotsJob, EveryFurtherLotIsAppendedFromTheLotTemplateThreeTablesOn)
{
    std::vector<std::string> lines;
    for (int n : {1, 2, 3}) {
        const auto lot = Lot(n);
        lines.insert(lines.end(), lot.begin(), lot.end());
    }
    Run(lines);
    EXPECT_FALSE(escaped) << *escaped;
    EXPECT_EQ(form->SwallowedErrors(), 0);
    const Tables tables = Target();
    // The third lot starts at table 18.
    ASSERT_EQ(tables.size(), 25u);
    EXPECT_EQ(tables[17], FilledLot(3)[0]);
    EXPECT_EQ(tables, Expected({1, 2, 3}));
    // The lot template is copied from, never changed.
    EXPECT_EQ(TablesOf(*Opened(form->WordApplication2, dir / "bin" / std::string(kLotTemplateDocument))),
              TablesOf(*engine::Document::FromBodyXml(TemplateBody("", LotTables()))));
}

TEST_F(RefinedLotsJob, WhatFollowsTheTwelfthValueDecides)
{
    struct Case {
        const char* name;
        std::vector<std::string> after;  // lines after lot 1's values
        bool escapes;
    } cases[] = {
        {"end of file", {}, false},
        {"another section", {"#2", "x"}, false},
        {"lone #", {"#"}, true},
        {"no digit", {"#x", "#1"}, true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = Lot(1);
        lines.insert(lines.end(), c.after.begin(), c.after.end());
        escaped.reset();
        Run(lines);
        EXPECT_EQ(escaped.has_value(), c.escapes) << c.name;
        if (c.escapes) {
            EXPECT_NE(escaped->find("kind digit"), std::string::npos) << c.name << ": " << *escaped;
        }
        EXPECT_EQ(form->SwallowedErrors(), 0) << c.name;
        EXPECT_EQ(Target(), Expected({1})) << c.name;
        // The lot template was opened in a Word of its own all the same.
        EXPECT_NE(Opened(form->WordApplication2, dir / "bin" / std::string(kLotTemplateDocument)), nullptr);
    }
}

TEST_F(RefinedLotsJob, BlockCopiesInALaterLotComeFromThatLotsFirstBlock)
{
    auto two_blocks = [](int n, std::vector<std::string> second_block_records) {
        std::vector<std::string> lot = Lot(n);
        std::vector<std::string> block = {"#1", ":ЗУ" + std::to_string(n) + "б", "50:20:0030405:9" + std::to_string(n)};
        block.insert(block.end(), second_block_records.begin(), second_block_records.end());
        lot.insert(lot.begin() + 4, block.begin(), block.end());
        return lot;
    };
    std::vector<std::string> lines = two_blocks(1, {"н9;9;9;9;9;9;9;9"});
    const auto lot_2 = two_blocks(2, {});  // no records: the copied rows stay
    lines.insert(lines.end(), lot_2.begin(), lot_2.end());
    Run(lines);
    EXPECT_FALSE(escaped) << *escaped;
    Tables expected = {TableLine(kTitle)};
    for (int n : {1, 2}) {
        const std::string id = std::to_string(n);
        const Tables lot = FilledLot(n);
        expected.insert(expected.end(), {lot[0], lot[1]});
        expected.push_back("Обозначение участка|:ЗУ" + id + "б / Кадастровый номер|50:20:0030405:9" + id);
        expected.push_back(n == 1 ? kBlockHeading + " / н9|9|9|9|9|9|9|9" : lot[1]);
        expected.insert(expected.end(), lot.begin() + 2, lot.end());
    }
    // The first lot takes tables 2 to 11; the second starts at table 12.
    ASSERT_EQ(Target().size(), 21u);
    EXPECT_EQ(Target()[11], FilledLot(2)[0]);
    EXPECT_EQ(Target(), expected);
}

TEST_F(RefinedLotsJob, AMissingLotTemplateEndsTheJobBeforeTheDataFileIsOpened)
{
    fs::remove(dir / "bin" / std::string(kLotTemplateDocument));
    platform = std::make_unique<FolderPlatform>(dir / "bin");
    // No data file either: were it opened, its error would escape.
    form = std::make_unique<fill::TForm1>(*platform, kRefinedLots,
                                          std::vector<std::string>{"fill-refined-lots", (dir / "kpt.txt").string()});
    form->FormCreate();
    ASSERT_TRUE(form->OpenFailure());
    EXPECT_EQ(form->OpenFailedDocument(), dir / "bin" / std::string(kLotTemplateDocument));
    EXPECT_NE(form->OpenFailure()->find(std::string(kLotTemplateDocument)), std::string::npos) << *form->OpenFailure();
    EXPECT_TRUE(form->TerminationRequested());
}

// The calls of a two-lot run, in order, on a Word that only records them.
TEST(RefinedLotsCalls, TwoWordsOpenedShownAndTheLotTemplateAppended)
{
    TempDir dir;
    std::vector<std::string> lines = Lot(1);
    const auto lot_2 = Lot(2);
    lines.insert(lines.end(), lot_2.begin(), lot_2.end());
    WriteBytes(dir / "kpt.txt", DataLines(lines));
    RecordingWordPlatform platform;
    fill::TForm1 form(platform, kRefinedLots, {"fill-refined-lots", (dir / "kpt.txt").string()});
    form.FormCreate();
    EXPECT_EQ(platform.kinds, (std::vector<fill::ConnectKind>{fill::ConnectKind::RunningOrNew, fill::ConnectKind::NewInstance}));
    const std::vector<std::string>& log = platform.log;
    const std::string lot_template = "/opt/fill/" + std::string(kLotTemplateDocument);
    const std::vector<std::string> start = {
        "W1 Connect()",
        "W1 Documents.Open(\"" + (dir / "kpt.doc").string() + "\", 15 arguments)",
        "W2 Connect()",
        "W2 Documents.Open(\"" + lot_template + "\", 15 arguments)",
        "W1 ActiveDocument.Select()",
        "W2 Visible = true",
        "W2 ShowMe()",
        "W1 Visible = true",
        "W1 ShowMe()",
        "W1 ShowMe()",  // the first lot's head
        "W1 Activate()",
        "W1 ActiveDocument.Tables.Item(2).Cell(1, 2).Select()",
    };
    ASSERT_GE(log.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + static_cast<long>(start.size())), start);

    const std::vector<std::string> append = {
        "W1 Selection.MoveEnd(6, 1)",
        "W1 Selection.MoveDown(5, 1, -)",
        "W1 Selection.TypeText(\"\r\")",
        "W1 Selection.TypeText(\"\r\")",
        "W2 Activate()",
        "W2 Selection.WholeStory()",
        "W2 Selection.Copy()",
        "W2 Selection.MoveDown(5, 1, -)",
        "W1 Activate()",
        "W1 Selection.PasteAndFormat(0)",
        "W1 ShowMe()",  // the second lot's head
        "W1 Activate()",
        "W1 ActiveDocument.Tables.Item(10).Cell(1, 2).Select()",
    };
    const auto at = std::search(log.begin(), log.end(), append.begin(), append.end());
    EXPECT_NE(at, log.end());
    EXPECT_EQ(std::count(log.begin(), log.end(), append.front()), 1);
    EXPECT_EQ(log.back(), "W2 Disconnect()");
    EXPECT_TRUE(platform.swallowed.empty());
}

// The program copied into a folder of the test's own with the lot template it is given, run
// on a data file beside the target; a run that would never end is killed and fails the test.
class RefinedLotsProgramRun : public ::testing::Test {
protected:
    enum class LotTemplate { Right, WithoutTables };
    enum class TargetLots { First, None };

    ProgramRun Run(const std::string& data, LotTemplate lot_template, TargetLots target_lots)
    {
        fs::remove_all(dir / "bin");
        fs::create_directory(dir / "bin");
        fs::copy_file(fs::path(FILL_BIN_DIR) / "fill-refined-lots", dir / "bin" / "fill-refined-lots");
        const fs::path lot_document = dir / "bin" / std::string(kLotTemplateDocument);
        if (lot_template == LotTemplate::Right)
            WriteDocument(lot_document, TemplateBody("Лист уточняемого участка", LotTables()));
        else
            WriteDocument(lot_document, Para("Пояснительная записка") + Para("Текст без таблиц"));
        std::vector<std::pair<std::string, Rows>> target = {{"Лист 1", kTitle}};
        if (target_lots == TargetLots::First) {
            const auto lot = LotTables();
            target.insert(target.end(), lot.begin(), lot.end());
        }
        WriteDocument(dir / "kpt.doc", TemplateBody("КАДАСТРОВЫЙ ПЛАН ТЕРРИТОРИИ", target));
        WriteBytes(dir / "kpt.txt", data);
        return RunBounded(dir / "bin" / "fill-refined-lots", {(dir / "kpt.txt").string()}, dir.path());
    }

    TempDir dir;
};

std::vector<std::string> Lines(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> lines;
    for (const auto& part : parts)
        lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

std::vector<std::string> StderrLines(const std::string& err)
{
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A lot that reads no new line would be followed by the same lot for ever, each time with
// another copy of the lot template. The lots loop ends the recipe instead: status 1, the
// filled document written with the lots filled so far, and one line naming the stalled lot's
// first line and first table.
TEST_F(RefinedLotsProgramRun, ALotThatReadsNoNewLineEndsTheRecipe)
{
    using enum LotTemplate;
    using enum TargetLots;
    const std::string lot_2_cut = "Обозначение участка|:ЗУ2 / Кадастровый номер|";
    const Tables lot_template = {
        "Обозначение участка| / Кадастровый номер|", kBlockHeading + " / |||||||",
        "Части участка| / Учетный номер|",           "№|Часть|Площадь|Характеристика / |||",
        "Общие сведения| / Участок|",                TableLine(ValueTable()),
        TableLine(kNeighbours),                      TableLine(kAgreement)};
    struct Case {
        const char* name;
        std::string data;
        LotTemplate lot_template;
        TargetLots target_lots;
        std::string stalled;  // "<line>: a lot turn at table <table>"
        std::function<Tables()> tables;
    } cases[] = {
        {"the two bytes #1", "#1", Right, First, ":1: a lot turn at table 2",
         [&] {
             Tables tables = {TableLine(kTitle)};
             tables.insert(tables.end(), lot_template.begin(), lot_template.end());
             return tables;
         }},
        {"the data ends in the second lot's section 1", DataLines(Lines({Lot(1), {"#1", ":ЗУ2"}})), Right, First,
         ":25: a lot turn at table 10",
         [&] {
             Tables tables = {TableLine(kTitle)};
             const Tables lot_1 = FilledLot(1);
             tables.insert(tables.end(), lot_1.begin(), lot_1.end());
             tables.insert(tables.end(), lot_template.begin(), lot_template.end());
             tables[9] = lot_2_cut;
             return tables;
         }},
        {"a lot template without tables", DataLines(Lines({Lot(1), Lot(2), Lot(3)})), WithoutTables, First,
         ":25: a lot turn at table 10",
         [&] {
             Tables tables = {TableLine(kTitle)};
             const Tables lot_1 = FilledLot(1);
             tables.insert(tables.end(), lot_1.begin(), lot_1.end());
             return tables;
         }},
        {"a target without the first lot's tables", DataLines(Lines({Lot(1), Lot(2)})), Right, None,
         ":1: a lot turn at table 2", [&] { return Tables{TableLine(kTitle)}; }},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Run(c.data, c.lot_template, c.target_lots);
        ASSERT_NE(run.status, kKilledStatus) << c.name << ": the program did not end";
        EXPECT_EQ(run.status, 1) << c.name << ": " << run.err;
        const std::vector<std::string> err = StderrLines(run.err);
        ASSERT_FALSE(err.empty()) << c.name;
        EXPECT_EQ(err.back(), "fill-refined-lots: recipe stopped: " + (dir / "kpt.txt").string() + c.stalled +
                                  " read no new line of the data file; the recipe ends here")
            << c.name;
        EXPECT_EQ(std::count_if(err.begin(), err.end(),
                                [](const std::string& line) { return line.find("recipe stopped") != std::string::npos; }),
                  1)
            << c.name;
        ASSERT_EQ(run.out, (dir / "kpt.filled.docx").string() + "\n") << c.name;
        EXPECT_EQ(TablesOf(*engine::Document::Load(dir / "kpt.filled.docx")), c.tables()) << c.name;
    }
}

TEST(RefinedLotsProgram, ShippedExampleWithTheLotTemplateBesideTheProgram)
{
    TempDir dir;
    const fs::path example = fs::path(FILL_SOURCE_DIR) / "examples" / "refined_lots";
    const fs::path lot_template = fs::path(FILL_BIN_DIR) / std::string(kLotTemplateDocument);
    const std::string shipped_template = ReadBytes(example / std::string(kLotTemplateDocument));
    ASSERT_EQ(ReadBytes(lot_template), shipped_template) << "the build puts the lot template beside the programs";
    fs::copy_file(example / "refined_lots.doc", dir / "refined_lots.doc");
    fs::copy_file(example / "refined_lots.txt", dir / "refined_lots.txt");
    const ProgramRun run = RunProgram("fill-refined-lots", {(dir / "refined_lots.txt").string()}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, (dir / "refined_lots.filled.docx").string() + "\n");
    auto document = engine::Document::Load(dir / "refined_lots.filled.docx");
    const auto target = engine::Document::Load(example / "refined_lots.doc");
    const auto lot = engine::Document::Load(lot_template);
    // Three lots: the lot template appended twice, and the first lot with a second block.
    EXPECT_EQ(document->TableCount(), target->TableCount() + 2 * lot->TableCount() + 2);
    EXPECT_EQ(document->CellText(2, 1, 2), "50:20:0030405:15(1)");
    EXPECT_EQ(document->CellText(12, 1, 2), "50:20:0030405:16");
    EXPECT_EQ(document->CellText(20, 1, 2), "50:20:0030405:17");
    // Only the target's filled copy is written; the lot template stays as it was.
    EXPECT_EQ(ReadBytes(lot_template), shipped_template);
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"refined_lots.doc", "refined_lots.filled.docx", "refined_lots.txt"}));
}

} // namespace
