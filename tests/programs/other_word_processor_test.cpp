// The programs on templates saved by another word processor (LibreOffice Writer), with its own
// XML habits: run properties everywhere, and duplicate bookmark starts without an end in cells.
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(FILL_SOURCE_DIR) / "tests" / "fixtures" / "libreoffice";
const fs::path kExamples = fs::path(FILL_SOURCE_DIR) / "examples";

TEST(OtherWordProcessor, LotBookmarksFillsEveryBookmark)
{
    // The data file and the template are copied under one base name, lot, and the filled result is
    // then read from lot.filled.docx in the same folder.
    TempDir dir;
    fs::copy_file(kFixtures / "lot_bookmarks.doc", dir / "lot.doc");
    fs::copy_file(kExamples / "lot_bookmarks" / "lot_bookmarks.txt", dir / "lot.txt");
    const ProgramRun run = RunProgram("fill-lot-bookmarks", {(dir / "lot.txt").string()}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    auto document = engine::Document::Load(dir / "lot.filled.docx");
    const std::string xml = document->MainPartXml();
    // Counts matches in the raw XML, so a value broken up between runs would lower the count. The
    // search resumes one byte after the last match, and the loop ends on npos.
    std::size_t names = 0;
    for (auto at = xml.find(":ЗУ1"); at != std::string::npos; at = xml.find(":ЗУ1", at + 1))
        ++names;
    EXPECT_EQ(names, 6u);
    // Four values are looked for anywhere in the part, which shows that they were typed but not
    // where.
    for (const char* value : {"50:20:0030405:123", "МСК-50", "1200 ± 12 кв. м", "Петров Сергей Иванович"})
        EXPECT_NE(xml.find(value), std::string::npos) << value;
}

TEST(OtherWordProcessor, SingleTableFillsItsCells)
{
    TempDir dir;
    fs::copy_file(kFixtures / "single_table.doc", dir / "lot.doc");
    fs::copy_file(kExamples / "single_table" / "single_table.txt", dir / "lot.txt");
    const ProgramRun run = RunProgram("fill-single-table", {(dir / "lot.txt").string()}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    auto document = engine::Document::Load(dir / "lot.filled.docx");
    // Cell numbers count from 1 as table, row, column, so this is row 1, column 2 of the first
    // table.
    EXPECT_EQ(document->CellText(1, 1, 2), "50:20:0030405:123");
    EXPECT_EQ(document->CellText(1, 4, 3), "Земли населенных пунктов");
}

} // namespace
