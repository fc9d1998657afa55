// fill-lot-bookmarks run as a separate process on fixture folders.
#include "support/body_xml.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const char* const kAllBookmarks[] = {"NameLot",   "NameLot2",  "NameLot3",   "NameLot4",   "NameLot5", "NameLot6",
                                     "AddressLot", "AddressLot2", "KadUses",  "KadUses2",   "KadUses3", "UsesPod",
                                     "KadInName", "KadInAdres", "KadInNameS", "KadInFIO",   "KadInFIO2", "Post",
                                     "CK",        "AreaLot",   "KadNumber",  "KadNumberKv"};

// The value each bookmark must receive from a data file whose line n is "v<n>".
const std::map<std::string, std::string> kExpected = {
    {"NameLot", "v2"},   {"NameLot2", "v2"},   {"NameLot3", "v2"},    {"NameLot4", "v2"},    {"NameLot5", "v2"},
    {"NameLot6", "v2"},  {"AddressLot", "v3"}, {"AddressLot2", "v3"}, {"KadUses", "v4"},     {"KadUses2", "v4"},
    {"KadUses3", "v4"},  {"UsesPod", "v5"},    {"KadInName", "v6"},   {"KadInAdres", "v9"},  {"KadInNameS", "v10"},
    {"KadInFIO", "v11"}, {"KadInFIO2", "v11"}, {"Post", "v13"},       {"CK", "v16"},         {"AreaLot", "v18"},
    {"KadNumber", "v21"}, {"KadNumberKv", "v22"}};

std::string NumberedLines(int count)
{
    std::string data;
    for (int n = 1; n <= count; ++n)
        data += "v" + std::to_string(n) + "\r\n";
    return data;
}

// One labelled paragraph per bookmark (except those in `absent`), half of them inside a table.
std::string Template(const std::vector<std::string>& absent = {})
{
    std::string paragraphs, cells;
    int id = 0;
    for (const char* name : kAllBookmarks) {
        if (std::find(absent.begin(), absent.end(), name) != absent.end())
            continue;
        const std::string paragraph = BookmarkPara(std::string(name) + ": ", name, ++id);
        if (id % 2)
            paragraphs += paragraph;
        else
            cells += "<w:tr><w:tc>" + paragraph + "</w:tc></w:tr>";
    }
    return paragraphs + "<w:tbl><w:tblPr/><w:tblGrid/>" + cells + "</w:tbl>" + Para();
}

class LotBookmarksProgram : public ::testing::Test {
protected:
    ProgramRun Fill(const std::string& body, const std::string& data)
    {
        WriteDocument(dir / "lot.doc", body);
        WriteBytes(dir / "lot.txt", data);
        return RunProgram("fill-lot-bookmarks", {(dir / "lot.txt").string()}, dir.path());
    }
    std::unique_ptr<engine::Document> Output() const { return engine::Document::Load(dir / "lot.filled.docx"); }

    TempDir dir;
};

TEST_F(LotBookmarksProgram, EveryBookmarkTakesItsLine)
{
    const ProgramRun run = Fill(Template(), NumberedLines(23));
    EXPECT_EQ(run.status, 0) << run.err;
    auto document = Output();
    for (const auto& [name, value] : kExpected)
        EXPECT_EQ(document->BookmarkParagraphText(name).value_or("<gone>"), name + ": " + value) << name;
}

TEST_F(LotBookmarksProgram, MissingBookmarksAreSkipped)
{
    const ProgramRun run = Fill(Template({"NameLot5", "NameLot6", "KadNumberKv"}), NumberedLines(23));
    EXPECT_EQ(run.status, 0) << run.err;
    auto document = Output();
    EXPECT_FALSE(document->BookmarkExists("NameLot5"));
    EXPECT_EQ(document->BookmarkParagraphText("NameLot4"), "NameLot4: v2");
    EXPECT_EQ(document->BookmarkParagraphText("KadNumber"), "KadNumber: v21");
}

// The values whose bookmark is gone: --report lists exactly them after the path, with their
// lines, then the summary; without it one note on standard error, the status unchanged.
TEST_F(LotBookmarksProgram, ValuesWithoutAPlaceAreReported)
{
    WriteDocument(dir / "lot.doc", Template({"NameLot5", "NameLot6", "KadNumberKv"}));
    WriteBytes(dir / "lot.txt", NumberedLines(23));
    const std::string data = (dir / "lot.txt").string();
    const ProgramRun reported = RunProgram("fill-lot-bookmarks", {"--report", data}, dir.path());
    EXPECT_EQ(reported.status, 0) << reported.err;
    EXPECT_EQ(reported.err, "");
    EXPECT_EQ(reported.out, (dir / "lot.filled.docx").string() + "\n" +
                                data + ":2: no bookmark NameLot5 for \"v2\"\n" +
                                data + ":2: no bookmark NameLot6 for \"v2\"\n" +
                                data + ":22: no bookmark KadNumberKv for \"v22\"\n"
                                "values written: 19; values without a place: 3\n");

    const ProgramRun quiet = RunProgram("fill-lot-bookmarks", {data}, dir.path());
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, (dir / "lot.filled.docx").string() + "\n");
    EXPECT_EQ(quiet.err, "fill-lot-bookmarks: 3 values found no place in the document; --report lists them\n");

    // Every bookmark there: no note, and a report of the summary alone.
    WriteDocument(dir / "lot.doc", Template());
    EXPECT_EQ(RunProgram("fill-lot-bookmarks", {data}, dir.path()).err, "");
    EXPECT_EQ(RunProgram("fill-lot-bookmarks", {"--report", data}, dir.path()).out,
              (dir / "lot.filled.docx").string() + "\nvalues written: 22; values without a place: 0\n");
}

TEST_F(LotBookmarksProgram, ShortDataFileTypesEmptyValues)
{
    const ProgramRun run = Fill(Template(), NumberedLines(5));
    EXPECT_EQ(run.status, 0) << run.err;
    auto document = Output();
    EXPECT_EQ(document->BookmarkParagraphText("UsesPod"), "UsesPod: v5");
    EXPECT_EQ(document->BookmarkParagraphText("KadInName"), "KadInName: ");
    EXPECT_EQ(document->BookmarkParagraphText("KadNumberKv"), "KadNumberKv: ");
}

TEST_F(LotBookmarksProgram, SelectAndTypeReplacesABookmarksText)
{
    // A bookmark enclosing placeholder text loses it, and the bookmark, to the value.
    const std::string body =
        "<w:p><w:r><w:t xml:space=\"preserve\">Участок </w:t></w:r><w:bookmarkStart w:id=\"1\" w:name=\"NameLot\"/>"
        "<w:r><w:t>:ЗУ?</w:t></w:r><w:bookmarkEnd w:id=\"1\"/><w:r><w:t xml:space=\"preserve\"> образуется</w:t></w:r></w:p>" +
        Para();
    const ProgramRun run = Fill(body, Cp1251("1\r\n:ЗУ1\r\n"));
    EXPECT_EQ(run.status, 0) << run.err;
    auto document = Output();
    EXPECT_FALSE(document->BookmarkExists("NameLot"));
    EXPECT_NE(document->MainPartXml().find(":ЗУ1"), std::string::npos);
    EXPECT_EQ(document->MainPartXml().find(":ЗУ?"), std::string::npos);
}

TEST_F(LotBookmarksProgram, ShippedExample)
{
    const fs::path example = fs::path(FILL_SOURCE_DIR) / "examples" / "lot_bookmarks";
    fs::copy_file(example / "lot_bookmarks.doc", dir / "lot_bookmarks.doc");
    fs::copy_file(example / "lot_bookmarks.txt", dir / "lot_bookmarks.txt");
    const ProgramRun run = RunProgram("fill-lot-bookmarks", {(dir / "lot_bookmarks.txt").string()}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    auto document = engine::Document::Load(dir / "lot_bookmarks.filled.docx");
    const std::string xml = document->MainPartXml();
    std::size_t count = 0;
    for (auto at = xml.find(":ЗУ1"); at != std::string::npos; at = xml.find(":ЗУ1", at + 1))
        ++count;
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(document->BookmarkParagraphText("KadInFIO2").value_or(""),
              "Кадастровый инженер ______________ Петров Сергей Иванович");
    EXPECT_NE(xml.find("50:20:0030405:123"), std::string::npos);
}

} // namespace
