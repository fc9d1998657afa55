#pragma once
// Fixture templates, data files and expected tables for the repeated-block programs: a template
// holds table 1 and one block (title table, record table, two-value table); every group of the
// data file is expected in a block of its own, group g in tables 2 + 3g, 3 + 3g and 4 + 3g.
#include "support/body_xml.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace repeated_blocks_testing {

using namespace testing_support;

using Row = std::vector<std::string>;
using Table = std::vector<Row>;
using Tables = std::vector<Table>;
using Lines = std::vector<std::string>;

struct Group {
    std::string title;
    std::vector<Row> records;                                   // the fields of each record line
    std::optional<std::pair<std::string, std::string>> values;  // none: the records end with "#1"
};

// What differs between the deliverables' templates and where their values go.
struct Layout {
    std::string program;
    Row title_row;       // the title table's only row in the template
    int title_column;    // the title's cell in that row; 0: the title goes elsewhere
    int record_columns;  // how many fields of a record are typed
    int table_columns;   // the record table's width
};

inline const Table kFirstTable = {{"Кадастровый квартал", "50:20:0030405"}};

inline Row RecordHeader(int columns)
{
    Row header;
    for (int column = 1; column <= columns; ++column)
        header.push_back("Графа " + std::to_string(column));
    return header;
}

inline Table ValueTable(const std::string& a, const std::string& b)
{
    return {{"Площадь, кв. м", a}, {"Периметр, м", b}};
}

// Table 1, then the block with a caption before each of its tables; `heading` goes first.
inline std::string TemplateBody(const Layout& layout, const std::string& heading = "")
{
    return heading + TableXml(kFirstTable) + Para("Обозначение контура") + TableXml({layout.title_row}) +
           Para("Сведения о характерных точках") +
           TableXml({RecordHeader(layout.table_columns), Row(layout.table_columns, "")}) +
           Para("Площадь и периметр") + TableXml(ValueTable("", "")) + Para();
}

// A record of `fields` fields, distinct for each group, point and field.
inline Row Record(int group, int point, int fields)
{
    Row record{"н" + std::to_string(point)};
    for (int field = 2; field <= fields; ++field)
        record.push_back(std::to_string(group) + "." + std::to_string(point) + "." + std::to_string(field));
    return record;
}

inline std::string Joined(const Row& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? ";" : "") + fields[i];
    return line;
}

// The data file's lines: for each group "#1", its title and records, then "#2" and its values
// when it has them.
inline Lines GroupLines(const std::vector<Group>& groups)
{
    Lines lines;
    for (const Group& group : groups) {
        lines.push_back("#1");
        lines.push_back(group.title);
        for (const Row& record : group.records)
            lines.push_back(Joined(record));
        if (group.values) {
            lines.push_back("#2");
            lines.push_back(group.values->first);
            lines.push_back(group.values->second);
        }
    }
    return lines;
}

inline Lines operator+(Lines head, const Lines& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The lines in Windows-1251 with CRLF ends, the last one without its break when asked.
inline std::string DataBytes(const Lines& lines, bool final_break = true)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += lines[i] + (i + 1 < lines.size() || final_break ? "\r\n" : "");
    return Cp1251(text);
}


// The tables after filling the groups: table 1 untouched, then one block per group. A group
// without records keeps one empty record row; one without values keeps empty value cells.
inline Tables ExpectedTables(const Layout& layout, const std::vector<Group>& groups)
{
    Tables tables{kFirstTable};
    for (const Group& group : groups) {
        Row title = layout.title_row;
        if (layout.title_column > 0)
            title[layout.title_column - 1] = group.title;
        tables.push_back({title});

        Table records{RecordHeader(layout.table_columns)};
        for (const Row& record : group.records) {
            Row row(layout.table_columns, "");
            const std::size_t typed = std::min<std::size_t>({record.size(), std::size_t(layout.record_columns),
                                                             std::size_t(layout.table_columns)});
            std::copy_n(record.begin(), typed, row.begin());
            records.push_back(row);
        }
        if (group.records.empty())
            records.emplace_back(layout.table_columns, "");
        tables.push_back(records);

        tables.push_back(group.values ? ValueTable(group.values->first, group.values->second) : ValueTable("", ""));
    }
    return tables;
}

// A block the program has not filled.
inline const Group kUnfilled{"", {}, std::nullopt};

// Group cases every deliverable fills the same way; records have nine fields.
struct GroupCase {
    const char* name;
    std::vector<Group> groups;
};

inline std::vector<GroupCase> CommonGroupCases()
{
    auto records = [](int group, int count) {
        std::vector<Row> rows;
        for (int point = 1; point <= count; ++point)
            rows.push_back(Record(group, point, 9));
        return rows;
    };
    using Values = std::pair<std::string, std::string>;
    return {
        {"one group", {{"Контур 1", records(1, 3), Values{"1200", "140,5"}}}},
        {"three groups",
         {{"Контур 1", records(1, 2), Values{"1200", "140,5"}},
          {"Контур 2", records(2, 1), Values{"350", "75,2"}},
          {"Контур 3", records(3, 4), Values{"80", "36,4"}}}},
        {"first group without records",
         {{"Контур 1", {}, Values{"1200", "140,5"}}, {"Контур 2", records(2, 2), Values{"350", "75,2"}}}},
        // The copy of the block made after the first group must not show its values.
        {"later group without records",
         {{"Контур 1", records(1, 2), Values{"1200", "140,5"}}, {"Контур 2", {}, Values{"350", "75,2"}}}},
        {"later group with a short record and empty values",
         {{"Контур 1", records(1, 2), Values{"1200", "140,5"}}, {"", {{"н7", "2.7.2"}}, Values{"", ""}}}},
    };
}

// A filled copy of the document and how the program ended.
struct Filled {
    ProgramRun run;
    std::unique_ptr<engine::Document> document;
    Tables tables;
};

// Writes the template and the data file into dir as blocks.doc and blocks.txt and runs the program.
inline Filled Fill(const TempDir& dir, const std::string& program, const std::string& body, const std::string& data)
{
    WriteDocument(dir / "blocks.doc", body);
    WriteBytes(dir / "blocks.txt", data);
    Filled filled;
    filled.run = RunProgram(program, {(dir / "blocks.txt").string()}, dir.path());
    filled.document = engine::Document::Load(dir / "blocks.filled.docx");
    filled.tables = AllTableTexts(*filled.document);
    return filled;
}

} // namespace repeated_blocks_testing
