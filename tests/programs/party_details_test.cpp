// fill-party-details-lot and fill-party-details: value lines by position, the party branches,
// and sections "10", "11", "12" into tables 2, 3 and 4.
#include "recipes/party_details/party_details.h"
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

// The order here sets just the order of the paragraphs in the template. Which value line belongs
// to which bookmark is decided by ValueLines, so a new name has to be added there as well if it is
// to be filled.
const char* const kBookmarks[] = {"KadNumLot5", "ViewWorkText", "AddressLot", "KadUses",   "SNILS",      "UsesDoc",
                                  "UsesAdr",    "Uses",         "UsesINN",    "UsesOGRN",  "UsesPod",    "KadInName",
                                  "KadInAtestat", "KadInTel",   "KadInAdres", "KadInNameS", "KadInFIO",  "KadInNReg",
                                  "KadInSNILS", "KadInSRO",     "Post",       "KadPla",    "TopPlan",    "CK",
                                  "AreaLot_"};
// The ten bookmarks fed by consecutive lines straight after the four party lines. The order is the
// order of those lines in the data, so swapping two names changes the layout under test.
const char* const kEngineer[] = {"UsesPod", "KadInName", "KadInAtestat", "KadInTel", "KadInAdres",
                                 "KadInNameS", "KadInFIO", "KadInNReg", "KadInSNILS", "KadInSRO"};
// The four lines that follow the date line. CK closes them, which makes it the last value line of
// the layout without lot lines.
const char* const kSurvey[] = {"Post", "KadPla", "TopPlan", "CK"};

// The header widths, 6, 9 and 4, are also the widths of the record tables. They decide how many
// fields of a record can show up, since WithHeader and Template size the blank rows from them.
const std::vector<std::string> kHeader2 = {"№", "Обозначение", "Адрес", "Площадь", "Категория", "Использование"};
const std::vector<std::string> kHeader3 = {"№", "Пункт", "Класс", "X", "Y", "Знак", "Центр", "Марка", "Дата"};
const std::vector<std::string> kHeader4 = {"№", "Прибор", "Утверждение типа", "Поверка"};

// Every bookmark in a labelled paragraph, then table 1 (never written) and the three record
// tables, each a header row and the empty row that takes the first record.
std::string Template()
{
    // The paragraphs come first and share one running id, so bookmark ids stay unique in the body.
    std::string body;
    int id = 0;
    for (const char* name : kBookmarks)
        body += BookmarkPara(std::string(name) + ": ", name, ++id);
    // The second row has one empty string per header cell, so the blank row is as wide as the
    // header.
    const auto record_table = [](const std::vector<std::string>& header) {
        return TableXml({header, std::vector<std::string>(header.size())});
    };
    return body + TableXml({{"Общие сведения о кадастровых работах"}}) + Para("Таблица 2") + record_table(kHeader2) +
           Para("Таблица 3") + record_table(kHeader3) + Para("Таблица 4") + record_table(kHeader4) + Para();
}

// The value line meant for a bookmark.
std::string ValueFor(const std::string& bookmark) { return "значение " + bookmark; }

// The four party lines as they stand in the data. With kind 1, a is the SNILS when b is empty,
// otherwise a is the document and b the address. With another integer kind, a and b go to UsesINN
// and UsesOGRN.
struct Party {
    std::string kind, name, a, b;
};

// The value lines of one deliverable's layout, each line meant for a bookmark naming its target.
std::string ValueLines(bool lot_lines, const Party& party, std::optional<std::string> last_line = std::nullopt)
{
    // The first line is meant for no bookmark, but it has to be there because the values are taken
    // by position. The lot layout comes to 25 lines with the party kind on the fifth, the other
    // layout to 22 with the kind on the fourth.
    std::vector<std::string> lines = {"1"};
    if (lot_lines)
        lines.push_back(ValueFor("KadNumLot5"));
    lines.insert(lines.end(), {ValueFor("ViewWorkText"), ValueFor("AddressLot"), party.kind, party.name, party.a, party.b});
    for (const char* name : kEngineer)
        lines.push_back(ValueFor(name));
    // A date line between the two groups that no test here expects in a bookmark. Leaving it out
    // would shift the four survey values by one.
    lines.push_back("15.03.2024");
    for (const char* name : kSurvey)
        lines.push_back(ValueFor(name));
    // The lot layout ends with a filler line, which has no bookmark of its own, and then the area,
    // so its last value line belongs to AreaLot_ and not to CK.
    if (lot_lines)
        lines.insert(lines.end(), {"не используется", ValueFor("AreaLot_")});
    // Replaces the last line instead of adding one, so the layout keeps its length. The optional
    // keeps an empty replacement, which is a case of its own, apart from no replacement.
    if (last_line)
        lines.back() = *last_line;
    // The text is still UTF-8 at this point. Fill converts it to the data file's encoding after
    // the record sections have been appended.
    std::string data;
    for (const auto& line : lines)
        data += line + "\r\n";
    return data;
}

// The three record sections with a header and an end marker but no records, for tests that look at
// the value lines alone.
const std::string kNoRecords = "#10\r\n#\r\n#11\r\n#\r\n#12\r\n#\r\n";

Rows WithHeader(const std::vector<std::string>& header, Rows records)
{
    // No records means that the table still has its blank row from the template. This check has to
    // come before the header is inserted, since afterwards the list is never empty.
    if (records.empty())
        records.emplace_back(header.size());
    records.insert(records.begin(), header);
    return records;
}

// Ties a program name to its recipe and to the layout of its value lines. The recipe is held by
// reference, so it must outlive the array.
struct Deliverable {
    const char* name;
    const fill::Recipe& recipe;
    bool lot_lines;
};
// Both recipes run through the same cases, with lot_lines as the one switch that the test data
// needs.
const Deliverable kDeliverables[] = {{"fill-party-details-lot", fill::party_details::kLotRecipe, true},
                                     {"fill-party-details", fill::party_details::kRecipe, false}};

// Fixture that builds the template and data in a temporary folder and runs a recipe on them. A
// case that needs the exit status or the error stream calls RunProgram instead of Fill.
class PartyDetails : public ::testing::Test {
protected:
    // The default body is built anew for each call. Repeated calls within one test write over the
    // same two files, so a case starts from a fresh template and not from the previous result.
    JobRun Fill(const fill::Recipe& recipe, const std::string& data, const std::string& body = Template())
    {
        WriteDocument(dir / "party.doc", body);
        WriteBytes(dir / "party.txt", Cp1251(data));
        return RunJob(recipe, dir / "party.txt");
    }
    static std::string At(JobRun& run, const std::string& bookmark)
    {
        // A missing bookmark reads as "<gone>", so it cannot be taken for a bookmark that is
        // present but holds just its label.
        return run.Document().BookmarkParagraphText(bookmark).value_or("<gone>");
    }
    // Takes the expected records without headers; an empty list stands for the untouched blank
    // row. The label goes into the failure messages, as many cases share these checks.
    static void ExpectTables(JobRun& run, const Rows& t2, const Rows& t3, const Rows& t4, const std::string& label)
    {
        engine::Document& document = run.Document();
        // Stops the helper before it reads tables that may not exist. An ASSERT leaves this
        // function alone, so the calling test goes on with its next statement.
        ASSERT_EQ(document.TableCount(), 4) << label;
        // Table 1 is compared on every call to show that filling tables 2 to 4 leaves it
        // unchanged.
        EXPECT_EQ(TableTexts(document, 1), Rows({{"Общие сведения о кадастровых работах"}})) << label;
        EXPECT_EQ(TableTexts(document, 2), WithHeader(kHeader2, t2)) << label;
        EXPECT_EQ(TableTexts(document, 3), WithHeader(kHeader3, t3)) << label;
        EXPECT_EQ(TableTexts(document, 4), WithHeader(kHeader4, t4)) << label;
    }

    // GoogleTest makes a new fixture object for each test, so the folder is shared by the cases of
    // one test but not between tests.
    TempDir dir;
};

// Runs nine party cases through both recipes, 18 runs in all. For each it checks the branch that
// was taken, and also that the lines around the party block still reach their own bookmarks.
TEST_F(PartyDetails, PartyBranchesAndValuePositionsOfBothDeliverables)
{
    // An untouched bookmark keeps its label, for example "Uses: ". Typing an empty value would
    // read the same, so this comparison cannot tell the two apart.
    const std::string untouched = "";
    struct Case {
        const char* label;
        Party party;
        // Bookmarks that a case leaves out are not checked: the leading zero case names just
        // KadUses and SNILS.
        std::map<std::string, std::string> expected;  // the party's seven bookmarks
    } cases[] = {
        {"individual by SNILS", {"1", "Иванов Иван Иванович", "123-456-789 01", ""},
         {{"KadUses", "Иванов Иван Иванович"}, {"SNILS", "123-456-789 01"}, {"UsesDoc", "-"}, {"UsesAdr", "-"},
          {"Uses", untouched}, {"UsesINN", untouched}, {"UsesOGRN", untouched}}},
        {"individual by document", {"1", "Петрова Анна", "паспорт 4510 123456", "г. Москва, ул. Лесная, 5"},
         {{"KadUses", "Петрова Анна"}, {"SNILS", "-"}, {"UsesDoc", "паспорт 4510 123456"},
          {"UsesAdr", "г. Москва, ул. Лесная, 5"}, {"Uses", untouched}, {"UsesINN", untouched}, {"UsesOGRN", untouched}}},
        {"a line of blanks is not empty", {"+1", "Сидоров", "паспорт", "  "},
         {{"KadUses", "Сидоров"}, {"SNILS", "-"}, {"UsesDoc", "паспорт"}, {"UsesAdr", "  "}, {"Uses", untouched}}},
        {"leading zero", {"01", "Орлов", "111-222-333 44", ""}, {{"KadUses", "Орлов"}, {"SNILS", "111-222-333 44"}}},
    };
    // Copied into a vector so that the generated organisation cases can be appended to the written
    // ones.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // An integer other than 1 selects the organisation branch, including zero, negatives and both
    // ends of the 32-bit range. The kind doubles as the label, and the pointer stays valid because
    // it refers to a string literal.
    for (const char* kind : {"2", "0", "-1", "-2147483648", "2147483647"})
        all.push_back({kind, {kind, "ООО «Вектор»", "5032000123", "1025003000456"},
                       {{"Uses", "ООО «Вектор»"}, {"UsesINN", "5032000123"}, {"UsesOGRN", "1025003000456"},
                        {"KadUses", untouched}, {"SNILS", untouched}, {"UsesDoc", untouched}, {"UsesAdr", untouched}}});
    for (const Deliverable& deliverable : kDeliverables) {
        for (const Case& c : all) {
            const std::string label = std::string(deliverable.name) + ", " + c.label;
            // The sections hold no records, so a failure here comes from the value lines or the
            // party branch.
            JobRun run = Fill(deliverable.recipe, ValueLines(deliverable.lot_lines, c.party) + kNoRecords);
            EXPECT_FALSE(run.escaped) << label;
            // Zero shows that the recipe was not cut short by an error, which the bookmark texts
            // alone would not reveal.
            EXPECT_EQ(run.form->SwallowedErrors(), 0) << label;
            for (const auto& [bookmark, value] : c.expected)
                EXPECT_EQ(At(run, bookmark), bookmark + ": " + value) << label << ", " << bookmark;
            // Each of these 16 bookmarks expects a value that contains its own name. If the recipe
            // read one line too many or too few, Post would show the value meant for a neighbour,
            // and the failure message would tell in which direction it slipped.
            std::vector<std::string> positional(std::begin(kEngineer), std::end(kEngineer));
            positional.insert(positional.end(), {"ViewWorkText", "AddressLot", "Post", "KadPla", "TopPlan", "CK"});
            for (const std::string& bookmark : positional)
                EXPECT_EQ(At(run, bookmark), bookmark + ": " + ValueFor(bookmark)) << label;
            // The template has both lot bookmarks in either case. With the layout that lacks the
            // lot lines they must keep their bare labels.
            const std::string lot_value = deliverable.lot_lines ? ValueFor("KadNumLot5") : "";
            EXPECT_EQ(At(run, "KadNumLot5"), "KadNumLot5: " + lot_value) << label;
            EXPECT_EQ(At(run, "AreaLot_"), "AreaLot_: " + (deliverable.lot_lines ? ValueFor("AreaLot_") : "")) << label;
        }
    }
}

// The kind must be an integer as a whole line: blanks, a fraction, a hexadecimal prefix, a sign
// alone or a number one past the 32-bit range end the recipe. The neighbouring test shows that
// "+1" and "01" are accepted.
TEST_F(PartyDetails, PartyKindThatIsNotAnIntegerEndsTheRecipe)
{
    for (const char* kind : {"", "1.0", " 1", "1 ", "один", "$1", "0x1", "-", "+", "2147483648", "-2147483649", "1;2"}) {
        JobRun run = Fill(fill::party_details::kRecipe,
                          ValueLines(false, {kind, "Иванов", "123-456-789 01", ""}) +
                              "#10\r\nзапись\r\n#11\r\n#\r\n#12\r\n#\r\n");
        EXPECT_FALSE(run.escaped) << kind;
        // Must hold before the first report is indexed below.
        ASSERT_EQ(run.platform->reports.size(), 1u) << kind;
        // The report quotes the line as it was read, so the empty kind appears as a pair of
        // quotation marks with nothing between them.
        EXPECT_NE(run.platform->reports[0].find("party kind line \"" + std::string(kind) + "\" is not an integer"),
                  std::string::npos)
            << run.platform->reports[0];
        // The address line stands before the kind line, so it has already been written when the
        // recipe stops. The bookmarks checked next get their values from the kind line onwards and
        // keep their labels.
        EXPECT_EQ(At(run, "AddressLot"), "AddressLot: " + ValueFor("AddressLot")) << kind;
        for (const char* untouched : {"KadUses", "SNILS", "Uses", "UsesPod", "CK"})
            EXPECT_EQ(At(run, untouched), std::string(untouched) + ": ") << kind;
        // Section 10 has a record in this data, so a blank table 2 proves that the recipe stopped
        // before the sections.
        ExpectTables(run, {}, {}, {}, kind);
    }
}

// Covers how a section is found, how it ends and how its fields spread over the columns. The first
// case also has a record of seven fields for the six columns of table 2, whose last field must
// vanish.
TEST_F(PartyDetails, RecordSectionsFillTablesTwoToFour)
{
    const Party party{"2", "ООО «Вектор»", "5032000123", "1025003000456"};
    struct Case {
        const char* label;
        // Follows the value lines directly. In the second case "#11" both ends section 10 and
        // opens section 11, so the line that ends a section must still be there for the next seek.
        // In the third, "#1" does not open section 10, but "#10 документы" does: the header is
        // matched by its beginning.
        std::string sections;
        // Records as they should appear, padded with empty strings to the table's width. A list of
        // {} expects the blank row: a section without records must not add or change a row.
        Rows t2, t3, t4;
    } cases[] = {
        {"each section with its own header and end marker",
         "#10\r\n1;:ЗУ1;д. Ивановка;1200;земли поселений;ИЖС;седьмое\r\n2;:ЗУ2;д. Ивановка;800;земли поселений;ЛПХ\r\n#\r\n"
         "#11\r\n1;Ивановка;3 класс;472310.15;2186900.42;сохранился;сохранился;сохранилась;10.03.2024\r\n#\r\n"
         "#12\r\n1;Trimble R8s;№ 56247-14;№ 0123456 до 01.12.2024\r\n#\r\n",
         {{"1", ":ЗУ1", "д. Ивановка", "1200", "земли поселений", "ИЖС"},
          {"2", ":ЗУ2", "д. Ивановка", "800", "земли поселений", "ЛПХ"}},
         {{"1", "Ивановка", "3 класс", "472310.15", "2186900.42", "сохранился", "сохранился", "сохранилась",
           "10.03.2024"}},
         {{"1", "Trimble R8s", "№ 56247-14", "№ 0123456 до 01.12.2024"}}},
        {"an end marker that is the next header, records right after it",
         "#10\r\nа;б\r\n#11\r\nв;г\r\nд\r\n#12\r\nе;ж;з;и;к;л;м;н;о\r\n#\r\n",
         {{"а", "б", "", "", "", ""}},
         {{"в", "г", "", "", "", "", "", "", ""}, {"д", "", "", "", "", "", "", "", ""}},
         {{"е", "ж", "з", "и"}}},
        {"headers with extra characters, lines before them passed over",
         "#1\r\nне запись\r\n#10 документы\r\nа\r\n#\r\nтекст\r\n#11x\r\nб\r\n#\r\n#12;\r\nв\r\n#конец\r\n",
         {{"а", "", "", "", "", ""}}, {{"б", "", "", "", "", "", "", "", ""}}, {{"в", "", "", ""}}},
        {"a header followed by its end marker leaves its table as it was",
         "#10\r\n#11\r\n#\r\n#12\r\nа;б;в;г\r\n#\r\n", {}, {}, {{"а", "б", "в", "г"}}},
        {"fields past the ninth are dropped",
         "#10\r\n#\r\n#11\r\n1;2;3;4;5;6;7;8;9;10;11\r\n#\r\n#12\r\n#\r\n", {},
         {{"1", "2", "3", "4", "5", "6", "7", "8", "9"}}, {}},
    };
    for (const Deliverable& deliverable : kDeliverables) {
        for (const Case& c : cases) {
            JobRun run = Fill(deliverable.recipe, ValueLines(deliverable.lot_lines, party) + c.sections);
            EXPECT_FALSE(run.escaped) << c.label;
            EXPECT_EQ(run.form->SwallowedErrors(), 0) << c.label;
            // Checks the three tables together, so a record that landed in a neighbouring table
            // fails as well.
            ExpectTables(run, c.t2, c.t3, c.t4, std::string(deliverable.name) + ", " + c.label);
        }
    }
}

// The seek for section 10 looks at the line that was read last before it reads on. The last value
// line therefore has two roles, and this test pins down both a line that looks like a header and
// an empty one.
TEST_F(PartyDetails, TheLastValueLineIsWhereTheFirstSeekBegins)
{
    const Party party{"1", "Иванов", "123-456-789 01", ""};
    for (const Deliverable& deliverable : kDeliverables) {
        // The bookmark that takes the last value line depends on the layout: AreaLot_ with the lot
        // lines, CK without them.
        const std::string last = deliverable.lot_lines ? "AreaLot_" : "CK";
        // "#10" as the last value line is written after its bookmark and opens section 10.
        JobRun opens = Fill(deliverable.recipe, ValueLines(deliverable.lot_lines, party, "#10") +
                                                    "а;б\r\n#11\r\nв\r\n#\r\n#12\r\n#\r\n");
        EXPECT_EQ(opens.form->SwallowedErrors(), 0) << deliverable.name;
        // The text is still typed as a value even though it goes on to open the section.
        EXPECT_EQ(At(opens, last), last + ": #10") << deliverable.name;
        ExpectTables(opens, {{"а", "б", "", "", "", ""}}, {{"в", "", "", "", "", "", "", "", ""}}, {},
                     deliverable.name);

        // An empty last value line is a data error before any table is touched.
        JobRun empty = Fill(deliverable.recipe, ValueLines(deliverable.lot_lines, party, "") +
                                                    "#10\r\nа\r\n#11\r\nб\r\n#12\r\nв\r\n#\r\n");
        ASSERT_EQ(empty.platform->reports.size(), 1u) << deliverable.name;
        EXPECT_NE(empty.platform->reports[0].find("empty line"), std::string::npos) << empty.platform->reports[0];
        // TopPlan is filled from an earlier line in both layouts, so its value must survive the
        // error on the last one.
        EXPECT_EQ(At(empty, "TopPlan"), "TopPlan: " + ValueFor("TopPlan")) << deliverable.name;
        // The three sections carry records here, and yet the tables must stay blank.
        ExpectTables(empty, {}, {}, {}, deliverable.name);
    }
}

// Sections are sought forward through the data. In the out-of-order case "#11" is passed over on
// the way to "#10", so section 10 is filled and the later seek for 11 runs off the end, leaving
// table 3 blank.
TEST_F(PartyDetails, EarlyEndsKeepWhatWasFilled)
{
    const std::string values = ValueLines(false, {"2", "ООО «Вектор»", "5032000123", "1025003000456"});
    struct Case {
        const char* label;
        std::string sections;
        // Running out of data while seeking a header counts as no error, hence 0. Running out
        // inside a section, or meeting an empty line there, counts as 1. In either case the
        // records typed before it stay.
        int swallowed;
        Rows t2, t3;
    } cases[] = {
        // The seek for a missing header reads to the end of the data, which ends the job.
        {"section 12 missing", "#10\r\nа\r\n#11\r\nб\r\n#\r\n#13\r\nв\r\n#\r\n", 0,
         {{"а", "", "", "", "", ""}}, {{"б", "", "", "", "", "", "", "", ""}}},
        {"sections out of order", "#11\r\nб\r\n#\r\n#10\r\nа\r\n#\r\n#12\r\n#\r\n", 0,
         {{"а", "", "", "", "", ""}}, {}},
        {"data ending inside a section", "#10\r\nа\r\nб", 1, {{"а", "", "", "", "", ""}, {"б", "", "", "", "", ""}}, {}},
        {"an empty line among the records", "#10\r\nа\r\n\r\nб\r\n#11\r\nв\r\n#\r\n#12\r\n#\r\n", 1,
         {{"а", "", "", "", "", ""}}, {}},
    };
    for (const Case& c : cases) {
        JobRun run = Fill(fill::party_details::kRecipe, values + c.sections);
        EXPECT_FALSE(run.escaped) << c.label;
        EXPECT_EQ(run.form->SwallowedErrors(), c.swallowed) << c.label;
        // CK takes the last value line, so its text shows that the value lines had been read to
        // their end before the sections began.
        EXPECT_EQ(At(run, "CK"), "CK: " + ValueFor("CK")) << c.label;
        // Table 4 is expected blank in all four cases, since none of them gets as far as a record
        // of section 12.
        ExpectTables(run, c.t2, c.t3, {}, c.label);
    }
}

TEST_F(PartyDetails, MissingTableEndsTheRecipeAsAnErrorOfTheProgram)
{
    // A template with one of the bookmarks and just two tables. The other bookmarks are missing
    // without ending the recipe, so the first thing to fail is the record of section 11, which
    // needs table 3.
    WriteDocument(dir / "party.doc", BookmarkPara("CK: ", "CK", 1) + TableXml({{"Общие сведения"}}) + Para() +
                                         TableXml({kHeader2, std::vector<std::string>(6)}) + Para());
    WriteBytes(dir / "party.txt",
               Cp1251(ValueLines(false, {"1", "Иванов", "123-456-789 01", ""}) + "#10\r\nа\r\n#11\r\nб\r\n#12\r\n#\r\n"));
    // Run as a program and not through RunJob, because the exit status and the error text are what
    // is under test.
    const ProgramRun run = RunProgram("fill-party-details", {(dir / "party.txt").string()}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("table 3 does not exist"), std::string::npos) << run.err;
    // The output exists in spite of status 1, with the CK value and the record of section 10 that
    // came before the failure.
    auto document = engine::Document::Load(dir / "party.filled.docx");
    EXPECT_EQ(document->BookmarkParagraphText("CK"), "CK: " + ValueFor("CK"));
    EXPECT_EQ(TableTexts(*document, 2), WithHeader(kHeader2, {{"а", "", "", "", "", ""}}));
}

TEST(PartyDetailsExamples, ShippedExamplesFillCompletely)
{
    struct Case {
        // Folder and file name are separate because one folder holds two examples, for an
        // organisation and for an individual.
        const char* folder;
        const char* name;
        const char* program;
        std::map<std::string, std::string> party;  // bookmark -> the text its cell ends with
    } cases[] = {
        {"party_details_lot", "party_details_lot", "fill-party-details-lot",
         {{"KadUses", "Иванов Иван Иванович"}, {"SNILS", "123-456-789 01"}, {"UsesDoc", "-"}, {"UsesAdr", "-"},
          {"Uses", ""}, {"KadNumLot5", "50:20:0030405:123"}, {"AreaLot_", "Площадь земельного участка, кв. м: 1200 ± 12"}}},
        {"party_details", "party_details", "fill-party-details",
         {{"Uses", "Общество с ограниченной ответственностью «Вектор-Строй»"}, {"UsesINN", "5032000123"},
          {"UsesOGRN", "1025003000456"}, {"KadUses", ""}, {"SNILS", ""}}},
        {"party_details", "party_details_individual", "fill-party-details",
         {{"KadUses", "Смирнова Ольга Петровна"}, {"SNILS", "-"},
          {"UsesAdr", "143050, Московская область, Одинцовский городской округ, д. Ивановка, ул. Луговая, д. 12"},
          {"UsesINN", ""}}},
    };
    for (const Case& c : cases) {
        // A new folder per example keeps the copied and filled files of one case away from the
        // next.
        TempDir dir;
        const fs::path example = fs::path(FILL_SOURCE_DIR) / "examples" / c.folder;
        for (const char* extension : {".doc", ".txt"})
            fs::copy_file(example / (std::string(c.name) + extension), dir / (std::string(c.name) + extension));
        const ProgramRun run = RunProgram(c.program, {(dir / (std::string(c.name) + ".txt")).string()}, dir.path());
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
        auto document = engine::Document::Load(dir / (std::string(c.name) + ".filled.docx"));
        // Each text is compared in full, and an empty string expects a paragraph with no text at
        // all, as for the branch that was not taken.
        for (const auto& [bookmark, value] : c.party)
            EXPECT_EQ(document->BookmarkParagraphText(bookmark), value) << c.name << ", " << bookmark;
        EXPECT_EQ(document->BookmarkParagraphText("KadInSRO"), "Ассоциация СРО «Объединение кадастровых инженеров»")
            << c.name;
        EXPECT_EQ(document->BookmarkParagraphText("CK"), "Система координат: МСК-50, зона 2") << c.name;
        ASSERT_EQ(document->TableCount(), 4) << c.name;
        // Each record table: header, column numbers, then the records.
        const Rows t2 = TableTexts(*document, 2), t3 = TableTexts(*document, 3), t4 = TableTexts(*document, 4);
        // Four rows are the two heading rows and two records. The count is asserted first because
        // the rows are indexed right after it.
        ASSERT_EQ(t2.size(), 4u) << c.name;
        // Row index 2 is the first record. Its sixth cell is empty, while the second record below
        // has text there, so the two together show that the last column is filled per record.
        EXPECT_EQ(t2[2], Row({"1", "Выписка из ЕГРН об объекте недвижимости", "КУВИ-001/2024-23456789", "05.02.2024",
                              "Управление Росреестра по Московской области", ""}))
            << c.name;
        EXPECT_EQ(t2[3][5], "на 14 л.") << c.name;
        ASSERT_EQ(t3.size(), 4u) << c.name;
        // The second record of table 3 in all nine columns, so a field that moved sideways would
        // show.
        EXPECT_EQ(t3[3], Row({"2", "Луговая, сигнал", "ГГС 4 класса", "471905,33", "2187420,18", "утрачен", "сохранился",
                              "сохранилась", "10.03.2024"}))
            << c.name;
        ASSERT_EQ(t4.size(), 4u) << c.name;
        EXPECT_EQ(t4[3][1], "Тахеометр электронный Leica TS07") << c.name;
    }
}

} // namespace
