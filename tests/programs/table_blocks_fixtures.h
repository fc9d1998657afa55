#pragma once
// Fixtures of the table-block and row-section tests: templates whose tables are separated by
// captions and empty paragraphs as the real ones are, the output's tables read back as text,
// and a Word that only records the calls it gets.
#include "support/body_xml.h"
#include "support/test_support.h"

#include "runtime/fill_job.h"
#include "runtime/platform.h"

#include <memory>
#include <string>
#include <vector>

namespace table_blocks_testing {

using namespace testing_support;
namespace fs = std::filesystem;

using Rows = std::vector<std::vector<std::string>>;
using Tables = std::vector<std::string>;

// A table as one line: cells joined by "|", rows by " / ".
inline std::string TableLine(const Rows& rows)
{
    std::string line;
    for (const auto& row : rows) {
        if (!line.empty())
            line += " / ";
        for (std::size_t c = 0; c < row.size(); ++c)
            line += (c ? "|" : "") + row[c];
    }
    return line;
}

// Every table of the document, in order, each as TableLine gives it.
inline Tables TablesOf(const engine::Document& document)
{
    Tables tables;
    for (const Rows& rows : AllTableTexts(document))
        tables.push_back(TableLine(rows));
    return tables;
}

// A template body: each table under a caption paragraph, an empty paragraph after it.
inline std::string TemplateBody(const std::string& title, const std::vector<std::pair<std::string, Rows>>& tables)
{
    std::string body = Para(title);
    for (const auto& [caption, rows] : tables)
        body += Para(caption) + TableXml(rows) + Para();
    return body + Para("Кадастровый инженер ______________");
}

// The lines of a data file, each ended by CR LF, in Windows-1251.
inline std::string DataLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return Cp1251(text);
}

// A row of `count` empty cells.
inline std::vector<std::string> EmptyRow(int count) { return std::vector<std::string>(count, ""); }

// A rows table: a heading row and one empty data row.
inline Rows RowsTable(const std::vector<std::string>& heading) { return {heading, EmptyRow(static_cast<int>(heading.size()))}; }

// ---- A Word that records the calls ----

// Each call as "<component> <object>.<member>(<arguments>)": units and extends as the numbers
// Word gets, an omitted argument as "-".
class RecordingSelection : public fill::WordSelection {
public:
    RecordingSelection(std::vector<std::string>& log, std::string prefix) : log_(log), prefix_(std::move(prefix)) {}
    void TypeText(std::string_view text) override { Log("TypeText(\"" + std::string(text) + "\")"); }
    void TypeParagraph() override { Log("TypeParagraph()"); }
    void InsertRowsBelow(int count) override { Log("InsertRowsBelow(" + std::to_string(count) + ")"); }
    void InsertRows(int count) override { Log("InsertRows(" + std::to_string(count) + ")"); }
    void SelectRow() override { Log("SelectRow()"); }
    void MoveDown(fill::WdUnit unit, int count, fill::WdExtend extend) override { Move("MoveDown", unit, count, extend); }
    void MoveUp(fill::WdUnit unit, int count, fill::WdExtend extend) override { Move("MoveUp", unit, count, extend); }
    void MoveRight(fill::WdUnit unit, int count, fill::WdExtend extend) override { Move("MoveRight", unit, count, extend); }
    void MoveEnd(fill::WdUnit unit, int count) override
    {
        Log("MoveEnd(" + std::to_string(static_cast<int>(unit)) + ", " + std::to_string(count) + ")");
    }
    void EndKey(fill::WdUnit unit) override { Log("EndKey(" + std::to_string(static_cast<int>(unit)) + ", -)"); }
    void Collapse(fill::WdCollapse direction) override { Log("Collapse(" + std::to_string(static_cast<int>(direction)) + ")"); }
    void Delete(fill::WdUnit unit, int count) override
    {
        Log("Delete(" + std::to_string(static_cast<int>(unit)) + ", " + std::to_string(count) + ")");
    }
    void Copy() override { Log("Copy()"); }
    void Paste() override { Log("Paste()"); }
    void PasteAndFormat(int type) override { Log("PasteAndFormat(" + std::to_string(type) + ")"); }
    void WholeStory() override { Log("WholeStory()"); }
    void SetFontSubscript(int value) override { Log("Font.Subscript = " + std::to_string(value)); }
    void SetFontSuperscript(int value) override { Log("Font.Superscript = " + std::to_string(value)); }
    void InsertSymbol(int character_number, std::string_view font, bool) override
    {
        Log("InsertSymbol(" + std::to_string(character_number) + ", \"" + std::string(font) + "\")");
    }

private:
    void Log(const std::string& call) { log_.push_back(prefix_ + " Selection." + call); }
    void Move(const char* name, fill::WdUnit unit, int count, fill::WdExtend extend)
    {
        Log(std::string(name) + "(" + std::to_string(static_cast<int>(unit)) + ", " + std::to_string(count) + ", " +
            (extend == fill::WdExtend::Extend ? "1" : "-") + ")");
    }
    std::vector<std::string>& log_;
    std::string prefix_;
};

class RecordingDocument : public fill::WordDocument {
public:
    RecordingDocument(std::vector<std::string>& log, std::string prefix) : log_(log), prefix_(std::move(prefix)) {}
    void Select() override { Log("Select()"); }
    bool BookmarksExists(std::string_view) override { return false; }
    void BookmarkRangeInsertAfter(std::string_view, std::string_view) override {}
    void BookmarkSelect(std::string_view) override {}
    void TableSelect(int table) override { Log("Tables.Item(" + std::to_string(table) + ").Select()"); }
    void TableCellSelect(int table, int row, int column) override
    {
        Log("Tables.Item(" + std::to_string(table) + ").Cell(" + std::to_string(row) + ", " + std::to_string(column) +
            ").Select()");
    }
    int TableRowsCount(int) override { return 2; }

private:
    void Log(const std::string& call) { log_.push_back(prefix_ + " ActiveDocument." + call); }
    std::vector<std::string>& log_;
    std::string prefix_;
};

class RecordingApplication : public fill::WordApplication {
public:
    RecordingApplication(std::vector<std::string>& log, std::string prefix)
        : log_(log), prefix_(prefix), document_(log, prefix), selection_(log, prefix) {}
    void Connect() override { Log("Connect()"); }
    void Disconnect() override { Log("Disconnect()"); }
    void DocumentsOpen(const fs::path& file, fill::OpenForm form) override
    {
        Log("Documents.Open(\"" + file.string() + "\", " +
            (form == fill::OpenForm::FifteenArguments ? "15" : "12") + " arguments)");
    }
    fill::WordDocument& ActiveDocument() override { return document_; }
    fill::WordSelection& Selection() override { return selection_; }
    void SetVisible(bool visible) override { Log(std::string("Visible = ") + (visible ? "true" : "false")); }
    void ShowMe() override { Log("ShowMe()"); }
    void Activate() override { Log("Activate()"); }

private:
    void Log(const std::string& call) { log_.push_back(prefix_ + " " + call); }
    std::vector<std::string>& log_;
    std::string prefix_;
    RecordingDocument document_;
    RecordingSelection selection_;
};

// Hands out recording components named W1, W2, ... in the order they are created, all writing
// into one log; the program's folder is /opt/fill.
class RecordingWordPlatform : public fill::Platform {
public:
    fill::WordApplication& CreateWordApplication(fill::ConnectKind kind) override
    {
        kinds.push_back(kind);
        applications.push_back(std::make_unique<RecordingApplication>(log, "W" + std::to_string(applications.size() + 1)));
        return *applications.back();
    }
    void ProcessMessages() override {}
    void SleepOneMillisecond() override {}
    fs::path ExecutableFolder() const override { return "/opt/fill"; }
    void ReportSwallowed(std::string_view, std::string_view what) override { swallowed.emplace_back(what); }

    std::vector<std::string> log;
    std::vector<fill::ConnectKind> kinds;
    std::vector<std::string> swallowed;
    std::vector<std::unique_ptr<RecordingApplication>> applications;
};

} // namespace table_blocks_testing
