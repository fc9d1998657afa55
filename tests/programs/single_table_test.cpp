// fill-single-table run as a separate process on fixture folders.
#include "support/body_xml.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

class SingleTableProgram : public ::testing::Test {
protected:
    // A first table shaped like the real paper: (1, 2), (4, 3) and (5, 3) to be filled.
    const std::string template_body =
        Para("Сведения о земельном участке") +
        TableXml({{"Кадастровый номер", ""},
                  {"№", "Характеристика", "Значение"},
                  {"1", "Площадь, кв. м", "1200"},
                  {"2", "Категория земель", ""},
                  {"3", "Разрешенное использование", ""}}) +
        Para();

    ProgramRun Fill(const std::string& data) const
    {
        WriteBytes(dir / "lot.txt", data);
        return RunProgram("fill-single-table", {(dir / "lot.txt").string()}, dir.path());
    }
    std::unique_ptr<engine::Document> Output() const { return engine::Document::Load(dir / "lot.filled.docx"); }

    TempDir dir;
};

TEST_F(SingleTableProgram, FillsTheThreeCellsFromAWindows1251File)
{
    WriteDocument(dir / "lot.doc", template_body);
    const ProgramRun run = Fill(Cp1251("#1\r\nМП\r\n50:20:0030405:123\r\nЗемли населенных пунктов\r\nДля ИЖС\r\nlater\r\n"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, (dir / "lot.filled.docx").string() + "\n");
    EXPECT_EQ(run.err, "");
    auto document = Output();
    EXPECT_EQ(document->CellText(1, 1, 2), "50:20:0030405:123");
    EXPECT_EQ(document->CellText(1, 4, 3), "Земли населенных пунктов");
    EXPECT_EQ(document->CellText(1, 5, 3), "Для ИЖС");
    EXPECT_EQ(document->CellText(1, 3, 3), "1200");
}

TEST_F(SingleTableProgram, ShortOrOtherKindFilesFillOnlyWhatTheyHold)
{
    struct Case {
        const char* data;
        const char* cells[3];  // (1, 2), (4, 3), (5, 3)
    } cases[] = {
        {"#2\nx\na\nb\nc\n", {"", "", ""}},  // a kind other than 1 fills nothing
        {"#1\nx\na", {"a", "", ""}},            // reads past the end type nothing
    };
    WriteDocument(dir / "lot.doc", template_body);
    for (const auto& c : cases) {
        const ProgramRun run = Fill(c.data);
        EXPECT_EQ(run.status, 0) << c.data << run.err;
        auto document = Output();
        EXPECT_EQ(document->CellText(1, 1, 2), c.cells[0]) << c.data;
        EXPECT_EQ(document->CellText(1, 4, 3), c.cells[1]) << c.data;
        EXPECT_EQ(document->CellText(1, 5, 3), c.cells[2]) << c.data;
    }
}

TEST_F(SingleTableProgram, MissingCellEndsTheRecipeKeepingWhatWasTyped)
{
    WriteDocument(dir / "lot.doc", TableXml({{"Кадастровый номер", ""}, {"", ""}}) + Para());
    const ProgramRun run = Fill("#1\nx\na\nb\nc\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("table 1 has no cell (4, 3)"), std::string::npos) << run.err;
    EXPECT_EQ(Output()->CellText(1, 1, 2), "a");
}

TEST_F(SingleTableProgram, TemplateWithoutATable)
{
    WriteDocument(dir / "lot.doc", Para("Нет таблиц"));
    const ProgramRun run = Fill("#1\nx\na\nb\nc\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("table 1 does not exist"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::exists(dir / "lot.filled.docx"));
}

TEST_F(SingleTableProgram, EscapedErrorsStillWriteTheDocument)
{
    WriteDocument(dir / "lot.doc", template_body);
    struct Case {
        const char* data;
        const char* message;
    } cases[] = {{"\nx\na\n", "empty line"}, {"#\nx\n", "lot.txt:1"}};
    for (const auto& c : cases) {
        fs::remove(dir / "lot.filled.docx");
        const ProgramRun run = Fill(c.data);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(fs::exists(dir / "lot.filled.docx"));
        EXPECT_EQ(Output()->CellText(1, 1, 2), "");
    }
}

TEST_F(SingleTableProgram, DocumentThatCannotBeOpenedWritesNothing)
{
    struct Case {
        const char* name;
        std::string bytes;  // empty: no document
        const char* message;
    } cases[] = {
        {"missing", "", "lot.doc"},
        // A Word 97-2003 header and nothing behind it: LibreOffice cannot convert it (or is not
        // there to try).
        {"legacy", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'), "LibreOffice"},
        {"text", "just text", "not a Word document package"},
    };
    for (const auto& c : cases) {
        fs::remove(dir / "lot.doc");
        if (!c.bytes.empty())
            WriteBytes(dir / "lot.doc", c.bytes);
        const ProgramRun run = Fill("#1\nx\na\nb\nc\n");
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_FALSE(fs::exists(dir / "lot.filled.docx")) << c.name;
    }
}

TEST_F(SingleTableProgram, ShippedExample)
{
    const fs::path example = fs::path(FILL_SOURCE_DIR) / "examples" / "single_table";
    fs::copy_file(example / "single_table.doc", dir / "single_table.doc");
    fs::copy_file(example / "single_table.txt", dir / "single_table.txt");
    const ProgramRun run = RunProgram("fill-single-table", {(dir / "single_table.txt").string()}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    auto document = engine::Document::Load(dir / "single_table.filled.docx");
    EXPECT_EQ(document->CellText(1, 1, 2), "50:20:0030405:123");
    EXPECT_EQ(document->CellText(1, 4, 3), "Земли населенных пунктов");
    EXPECT_EQ(document->CellText(1, 5, 3), "Для индивидуального жилищного строительства");
}

} // namespace
