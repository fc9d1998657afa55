#include "runtime/fill_operations.h"
#include "support/body_xml.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testing_support;

// Runs `body` as the recipe of a job over a document with the given body and data lines.
class FillOperationsTest : public ::testing::Test {
protected:
    JobRun Run(const std::string& body_xml, const std::string& data, std::function<void(fill::FillJob&)> body,
               int field_capacity = 7)
    {
        WriteDocument(dir / "doc.doc", body_xml);
        WriteBytes(dir / "doc.txt", data);
        fill::Recipe recipe;
        recipe.program = "fill-test";
        recipe.field_capacity = field_capacity;
        recipe.run = std::move(body);
        return RunJob(recipe, dir / "doc.txt");
    }

    static std::vector<std::string> Column(engine::Document& document, int table, int column)
    {
        std::vector<std::string> texts;
        for (int row = 1; row <= document.TableRowCount(table); ++row)
            texts.push_back(document.CellText(table, row, column));
        return texts;
    }

    TempDir dir;
    const std::string record_table = Para("Таблица") + TableXml({{"№", "X", "Y"}, {"", "", ""}}) + Para();
};

using Texts = std::vector<std::string>;

TEST_F(FillOperationsTest, FillRecordRowsFillsTheLastRowAndAppendsBetweenRecords)
{
    JobRun run = Run(record_table, "#4\n1;10.5;20.5\n2;11\n3;12;22;extra\n#\n", [](fill::FillJob& job) {
        job.Data().ReadCurrent();
        job.Data().SeekSection("4");
        fill::FillRecordRows(job, 1, 3, 7);
        EXPECT_EQ(job.Data().Current(), "#");
    });
    EXPECT_EQ(run.form->SwallowedErrors(), 0);
    auto& document = run.Document();
    EXPECT_EQ(Column(document, 1, 1), (Texts{"№", "1", "2", "3"}));
    EXPECT_EQ(Column(document, 1, 2), (Texts{"X", "10.5", "11", "12"}));
    EXPECT_EQ(Column(document, 1, 3), (Texts{"Y", "20.5", "", "22"}));
}

TEST_F(FillOperationsTest, RecordLoopsWithAnEndMarkerFirstLeaveTheTableAlone)
{
    for (bool counted : {false, true}) {
        JobRun run = Run(record_table, "#4\n#5\n", [counted](fill::FillJob& job) {
            job.Data().ReadCurrent();
        job.Data().SeekSection("4");
            if (counted)
                fill::FillCountedRows(job, 1, 2, 3, 7);
            else
                fill::FillRecordRows(job, 1, 3, 7);
        });
        EXPECT_EQ(run.Document().TableRowCount(1), 2) << counted;
        EXPECT_EQ(run.form->SwallowedErrors(), 0);
    }
}

TEST_F(FillOperationsTest, AfterRecordRunsBeforeTheRowIsAppended)
{
    JobRun run = Run(record_table, "#6\n1;2;3\n4;5;6\n#\n", [](fill::FillJob& job) {
        job.Data().ReadCurrent();
        job.Data().SeekSection("6");
        fill::FillRecordRows(job, 1, 3, 7, [&](const fill::FieldList& fields) {
            job.Selection().TypeText("+" + fields[1]);
        });
    });
    EXPECT_EQ(Column(run.Document(), 1, 3), (Texts{"Y", "3+1", "6+4"}));
}

TEST_F(FillOperationsTest, EmptyLineAmongRecordsIsADataError)
{
    JobRun run = Run(record_table, "#4\n1;2;3\n\n4;5;6\n#\n", [](fill::FillJob& job) {
        job.Data().ReadCurrent();
        job.Data().SeekSection("4");
        fill::FillRecordRows(job, 1, 3, 7);
    });
    EXPECT_EQ(run.form->SwallowedErrors(), 1);
    EXPECT_EQ(Column(run.Document(), 1, 1), (Texts{"№", "1"}));
}

TEST_F(FillOperationsTest, FillCountedRowsCountsFromTheFirstRow)
{
    JobRun run = Run(record_table, "#7\na;b;c\nd;e;f\ng\n#\n", [](fill::FillJob& job) {
        job.Data().ReadCurrent();
        job.Data().SeekSection("7");
        EXPECT_EQ(fill::FillCountedRows(job, 1, 2, 3, 7), 5);
    });
    EXPECT_EQ(Column(run.Document(), 1, 1), (Texts{"№", "a", "d", "g"}));
    EXPECT_EQ(Column(run.Document(), 1, 3), (Texts{"Y", "c", "f", ""}));
}

TEST_F(FillOperationsTest, FurtherEndMarkerEndsTheCountedLoopWithoutAppending)
{
    JobRun run = Run(record_table, "#3\na;b;c\nd;e;f\n$group\n", [](fill::FillJob& job) {
        job.Data().ReadCurrent();
        job.Data().SeekSection("3");
        fill::FillCountedRows(job, 1, 2, 3, 7, {.further_end_marker = '$'});
        EXPECT_EQ(job.Data().Current(), "$group");
    });
    EXPECT_EQ(Column(run.Document(), 1, 1), (Texts{"№", "a", "d"}));
}

TEST_F(FillOperationsTest, RecordGuardSkipsOnlyTheFailingRecordsRest)
{
    // Two columns in the table, three typed: each record fails at its third cell.
    const std::string narrow = TableXml({{"X", "Y"}, {"", ""}}) + Para();
    JobRun run = Run(narrow, "#7\na;b;c\nd;e;f\n#\n", [](fill::FillJob& job) {
        job.Data().ReadCurrent();
        job.Data().SeekSection("7");
        fill::FillCountedRows(job, 1, 2, 3, 7, {.record_guard = true});
        job.Document().TableCellSelect(1, 1, 1);
        job.Selection().TypeText("after");
    });
    EXPECT_EQ(run.form->SwallowedErrors(), 2);
    EXPECT_EQ(Column(run.Document(), 1, 1), (Texts{"after", "a", "d"}));
    EXPECT_EQ(Column(run.Document(), 1, 2), (Texts{"Y", "b", "e"}));
}

TEST_F(FillOperationsTest, CountedRowsEndOfDataCheckEndsTheJob)
{
    bool after = false;
    JobRun run = Run(record_table, "#7\na;b;c\n", [&](fill::FillJob& job) {
        job.Data().ReadCurrent();
        job.Data().SeekSection("7");
        fill::FillCountedRows(job, 1, 2, 3, 7, {.end_of_data_check = true});
        after = true;
    });
    EXPECT_FALSE(after);
    EXPECT_EQ(run.form->SwallowedErrors(), 0);
    EXPECT_EQ(Column(run.Document(), 1, 1), (Texts{"№", "a"}));
}

TEST_F(FillOperationsTest, DuplicateTableBlockAppendsASeparateLastTable)
{
    const std::string body = Para("Блок") + TableXml({{"Название", ""}}) + Para() +
                             TableXml({{"№", "X"}, {"", ""}, {"", ""}}) + Para("Итог");
    JobRun run = Run(body, "", [](fill::FillJob& job) {
        fill::TypeIntoCell(job, 2, 2, 1, "filled");
        fill::DuplicateTableBlock(job, 1, fill::BlockExtent::WholeTable);
        fill::DuplicateTableBlock(job, 2, fill::BlockExtent::FirstTwoRows);
    });
    EXPECT_EQ(run.form->SwallowedErrors(), 0);
    auto& document = run.Document();
    ASSERT_EQ(document.TableCount(), 4);
    EXPECT_EQ(document.CellText(3, 1, 1), "Название");
    EXPECT_EQ(document.TableRowCount(3), 1);
    EXPECT_EQ(document.TableRowCount(4), 2);
    EXPECT_EQ(document.CellText(4, 2, 1), "filled");
}

TEST_F(FillOperationsTest, FormulaPiecesFormatOnlyTheirOwnCharacter)
{
    JobRun run = Run(record_table, "", [](fill::FillJob& job) {
        fill::TypeIntoCell(job, 1, 2, 1, "m");
        fill::TypeSubscript(job, "t");
        fill::TypeSuperscript(job, "2");
        fill::TypeSymbol(job, 68);
        job.Selection().TypeText("x");
    });
    const auto runs = run.Document().CellRuns(1, 2, 1);
    std::string plain, sub, super, symbols;
    for (const auto& r : runs) {
        if (!r.symbol_font.empty()) {
            EXPECT_EQ(r.symbol_font, "Symbol");
            symbols += std::to_string(r.symbol_char);
        } else if (r.subscript) {
            sub += r.text;
        } else if (r.superscript) {
            super += r.text;
        } else {
            plain += r.text;
        }
    }
    EXPECT_EQ(plain, "mx");
    EXPECT_EQ(sub, "t");
    EXPECT_EQ(super, "2");
    EXPECT_EQ(symbols, std::to_string(0xF044));
}

TEST_F(FillOperationsTest, MissingCellFailsWithTheTableAndCellNamed)
{
    JobRun run = Run(record_table, "", [](fill::FillJob& job) { fill::TypeIntoCell(job, 1, 2, 4, "x"); });
    ASSERT_EQ(run.platform->reports.size(), 1u);
    EXPECT_NE(run.platform->reports[0].find("(2, 4)"), std::string::npos) << run.platform->reports[0];
}

} // namespace
