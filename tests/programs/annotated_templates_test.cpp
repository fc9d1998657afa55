// Templates a user has annotated in Word, with a footnote, an endnote, a comment, a picture and
// a hyperlink inside the tables the programs copy: every copy gets notes and comments of its
// own, and the filled document holds nothing Word would repair.
#include "support/bounded_run.h"
#include "programs/table_blocks_fixtures.h"
#include "support/annotated_package.h"
#include "support/ooxml_validator.h"
#include "support/package_checks.h"

#include "recipes/table_blocks/table_blocks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <set>

namespace {

using namespace table_blocks_testing;
using ::testing::IsEmpty;

std::string EntryText(const PackageEntries& package, const std::string& name)
{
    for (const auto& [entry, bytes] : package)
        if (entry == name)
            return bytes;
    return {};
}

// The values of one attribute over the elements an XPath query selects in a part.
std::vector<std::string> Ids(const PackageEntries& package, const std::string& part, const char* xpath)
{
    pugi::xml_document xml;
    xml.load_string(EntryText(package, part).c_str());
    std::vector<std::string> ids;
    for (const pugi::xpath_node& n : xml.select_nodes(xpath))
        ids.emplace_back(n.attribute().value());
    return ids;
}

std::size_t Distinct(const std::vector<std::string>& values) { return std::set<std::string>(values.begin(), values.end()).size(); }

// Every note and comment reference of the filled document is its own, `copies` of each, and the
// validator finds no kind of error its templates did not already have.
void ExpectOwnAnnotations(const fs::path& filled, std::size_t copies, const std::vector<fs::path>& templates)
{
    if (const auto validator = FindValidator()) {
        std::vector<std::set<std::string>> inputs;
        for (const fs::path& input : templates)
            inputs.push_back(ValidatorErrorKinds(*validator, input));
        EXPECT_THAT(NewKinds(inputs, ValidatorErrorKinds(*validator, filled)), IsEmpty());
    }
    const PackageEntries package = ReadPackageEntries(filled);
    EXPECT_THAT(StructuralFindings(package), IsEmpty());
    const auto footnotes = Ids(package, "word/document.xml", "//w:footnoteReference/@w:id");
    const auto endnotes = Ids(package, "word/document.xml", "//w:endnoteReference/@w:id");
    const auto comments = Ids(package, "word/document.xml", "//w:commentReference/@w:id");
    EXPECT_EQ(footnotes.size(), copies);
    EXPECT_EQ(Distinct(footnotes), copies);
    EXPECT_EQ(Distinct(endnotes), copies);
    EXPECT_EQ(Distinct(comments), copies);
    EXPECT_EQ(Ids(package, "word/footnotes.xml", "//w:footnote[@w:id > 0]/@w:id").size(), copies);
    EXPECT_EQ(Ids(package, "word/comments.xml", "//w:comment/@w:id").size(), copies);
    EXPECT_EQ(Distinct(Ids(package, "word/document.xml", "//wp:docPr/@id")), copies);
}

TEST(AnnotatedTemplates, RepeatedBlockCopiesHaveNotesAndCommentsOfTheirOwn)
{
    TempDir dir;
    WriteAnnotatedDocument(dir / "blocks.doc",
                           TableXml({{"Кадастровый квартал", "50:20:0030405"}}) + Para("Обозначение контура") +
                               TableXml({{"Обозначение контура", ""}}) + Para("Сведения о характерных точках") +
                               AnnotatedTableXml({{"№", "X", "Y", "Xн", "Yн", "dX", "dY", "Mt", "Описание"}, EmptyRow(9)}) + Para("Площадь и периметр") +
                               TableXml({{"Площадь, кв. м", ""}, {"Периметр, м", ""}}) + Para());
    std::string data;
    for (int group = 1; group <= 3; ++group)
        data += "#1\r\nКонтур " + std::to_string(group) + "\r\nн1\r\n#2\r\n10" + std::to_string(group) + "\r\n5\r\n";
    WriteBytes(dir / "blocks.txt", Cp1251(data));

    const ProgramRun run = RunBounded(fs::path(FILL_BIN_DIR) / "fill-repeated-blocks", {(dir / "blocks.txt").string()}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    const auto document = engine::Document::Load(dir / "blocks.filled.docx");
    ASSERT_EQ(document->TableCount(), 10);
    EXPECT_EQ(document->CellText(8, 1, 2), "Контур 3");
    EXPECT_EQ(document->CellText(9, 2, 1), "н1");
    ExpectOwnAnnotations(dir / "blocks.filled.docx", 3, {dir / "blocks.doc"});
}

// The value table of a lot: a heading row and twelve rows to fill in column 3.
Rows ValueRows()
{
    Rows rows = {{"№", "Характеристика", "Значение"}};
    for (int r = 1; r <= 12; ++r)
        rows.push_back({std::to_string(r), "Характеристика", ""});
    return rows;
}

TEST(AnnotatedTemplates, LotTemplatePastedIntoTheTargetBringsItsNotesAndComments)
{
    TempDir dir;
    // The program looks for the lot template beside itself.
    fs::create_directory(dir / "bin");
    fs::copy_file(fs::path(FILL_BIN_DIR) / "fill-refined-lots", dir / "bin" / "fill-refined-lots");
    auto lot = [](const std::string& caption) {
        return Para(caption) + TableXml({{"Обозначение участка", ""}, {"Кадастровый номер", ""}}) +
               TableXml(RowsTable({"№", "Xсущ", "Yсущ", "Xут", "Yут", "Погрешность", "Описание", "Закрепление"})) +
               TableXml({{"Части участка", ""}, {"Учетный номер", ""}}) + TableXml(RowsTable({"№", "Часть", "Площадь", "Характеристика"})) +
               TableXml({{"Общие сведения", ""}, {"Участок", ""}}) + TableXml(ValueRows()) + AnnotatedTableXml({{"Сведения о смежных участках"}}) +
               TableXml({{"Акт согласования"}}) + Para();
    };
    WriteAnnotatedDocument(dir / "bin" / std::string(fill::table_blocks::kLotTemplateDocument), lot("Лист уточняемого участка"),
                           "Из шаблона участка");
    WriteAnnotatedDocument(dir / "kpt.doc", TableXml({{"Кадастровый план территории"}}) + lot("Лист 1"));
    std::string data;
    for (int n = 1; n <= 3; ++n) {
        const std::string id = std::to_string(n);
        data += "#1\r\n:ЗУ" + id + "\r\n50:20:0030405:" + id + "\r\nн1;1;2;3;4;5;6;7\r\n#2\r\nчзу\r\n1;ч;25;с\r\n#3\r\nкв\r\n#4\r\n:ЗУ" + id + "\r\n";
        for (int v = 1; v <= 12; ++v)
            data += id + "." + std::to_string(v) + "\r\n";
    }
    WriteBytes(dir / "kpt.txt", Cp1251(data));

    const ProgramRun run = RunBounded(dir / "bin" / "fill-refined-lots", {(dir / "kpt.txt").string()}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    const auto document = engine::Document::Load(dir / "kpt.filled.docx");
    ASSERT_EQ(document->TableCount(), 25);
    EXPECT_EQ(document->CellText(18, 1, 2), ":ЗУ3");
    ExpectOwnAnnotations(dir / "kpt.filled.docx", 3, {dir / "kpt.doc", dir / "bin" / std::string(fill::table_blocks::kLotTemplateDocument)});
    // The pasted lots' notes are the lot template's.
    const PackageEntries package = ReadPackageEntries(dir / "kpt.filled.docx");
    EXPECT_NE(EntryText(package, "word/footnotes.xml").find("Из шаблона участка"), std::string::npos);
}

} // namespace
