/*
 * Public face of the engine: a document is opened from a file, from bytes or from bare body XML,
 * then queried or changed through calls that go on to DocumentImpl. Table, cell and bookmark
 * arguments are resolved first; a missing one throws Error, except in the bookmark queries, which
 * report it in their result. The selecting calls replace impl_->selection_, the one selection the
 * document holds. Rows and columns are counted from 1.
 */
#include <engine/document.h>

#include "editing/moves.h"
#include "editing/typing.h"
#include "model/bookmark_mending.h"
#include "model/document_impl.h"
#include "model/inspection.h"
#include "model/navigation.h"
#include "model/story.h"
#include "package/blank_package.h"
#include "xml/text.h"

#include "messages/translation.h"

#include <cstdio>

namespace engine {

// The engine::Selection is made from a reference to *impl_, so impl_ has to be initialized first
// and must outlive it.
Document::Document(std::unique_ptr<DocumentImpl> impl)
    : impl_(std::move(impl)), selection_(std::make_unique<engine::Selection>(*impl_)) {}

Document::~Document() = default;

std::unique_ptr<Document> Document::Load(const std::filesystem::path& file) {
    auto impl = std::make_unique<DocumentImpl>(Package::Read(file), Utf8Path(file));
    return std::unique_ptr<Document>(new Document(std::move(impl)));
}

std::unique_ptr<Document> Document::FromBytes(std::string bytes, std::string_view name) {
    std::string display_name(name);
    auto impl = std::make_unique<DocumentImpl>(Package::FromBytes(std::move(bytes), display_name), display_name);
    return std::unique_ptr<Document>(new Document(std::move(impl)));
}

// The body is wrapped in a blank package and then parsed like a loaded one; "body XML" is the name
// that load errors show in place of a file.
std::unique_ptr<Document> Document::FromBodyXml(std::string_view body_xml) {
    auto impl = std::make_unique<DocumentImpl>(BlankPackage(body_xml), "body XML");
    return std::unique_ptr<Document>(new Document(std::move(impl)));
}

void Document::Save(const std::filesystem::path& file) const { impl_->Save(file); }

std::string Document::SaveToBytes() const { return impl_->SaveToBytes(); }

std::unique_ptr<Document> Document::Clone() const { return std::unique_ptr<Document>(new Document(impl_->Clone())); }

void Document::Select() {
    TextRange story = StoryRange(*impl_);
    impl_->selection_ = SelectionState::Range(story.start, story.end);
}

bool Document::BookmarkExists(std::string_view name) const { return impl_->bookmarks_.Find(name) != nullptr; }

namespace {

const Bookmark& BookmarkOrThrow(DocumentImpl& document, std::string_view name) {
    const Bookmark* bookmark = document.bookmarks_.Find(name);
    if (!bookmark) throw Error(messages::Tr("bookmark \"{1}\" does not exist", name));
    return *bookmark;
}

// A bookmark without an end marker ends at its start, so a range built from it is collapsed.
Point EndPoint(const Bookmark& bookmark) { return MarkerPoint(bookmark.end ? bookmark.end : bookmark.start); }

} // namespace

// In the count returned, a repeated name weighs 2 and the other mends 1 each, so one unended start
// and one repeated name give 3. With nothing mended the document is not marked changed; otherwise
// the bookmark index is dropped, since it describes the markers as they were.
int Document::MendBookmarks() {
    const BookmarkMends mends = engine::MendBookmarks(impl_->body_);
    if (!mends.Any()) return 0;
    impl_->Touch();
    impl_->bookmarks_.Invalidate();
    return mends.unended_starts + mends.unstarted_ends + 2 * mends.repeated_names;
}

void Document::BookmarkInsertAfter(std::string_view name, std::string_view text) {
    const Bookmark& bookmark = BookmarkOrThrow(*impl_, name);
    InsertAfterMarker(*impl_, bookmark.end ? bookmark.end : bookmark.start, text);
}

void Document::SelectBookmark(std::string_view name) {
    const Bookmark& bookmark = BookmarkOrThrow(*impl_, name);
    impl_->selection_ = SelectionState::Range(MarkerPoint(bookmark.start), EndPoint(bookmark));
}

// The block runs from the first row to the last, and its right edge is the last row's cell count,
// at least 1. A table whose last row has 4 cells gives columns 1 to 4.
void Document::SelectTable(int table) {
    Node found = TableOrThrow(*impl_, table);
    const std::vector<Node>& rows = impl_->tables_.Rows(table);
    if (rows.empty()) throw Error(messages::Tr("table {1} has no rows", table));
    CellBlock block{found, rows.front(), rows.back(), 1, std::max(1, engine::CellCount(rows.back())), CellKind::Table};
    impl_->selection_ = SelectionState::Cells(block);
}

void Document::SelectCell(int table, int row, int column) {
    Node cell = CellOrThrow(*impl_, table, row, column);
    CellBlock block{TableOrThrow(*impl_, table), cell.parent(), cell.parent(), column, column, CellKind::Cell};
    impl_->selection_ = SelectionState::Cells(block);
}

int Document::TableRowCount(int table) const {
    TableOrThrow(*impl_, table);
    return static_cast<int>(impl_->tables_.Rows(table).size());
}

engine::Selection& Document::Selection() { return *selection_; }

int Document::TableCount() const { return impl_->tables_.Count(); }

int Document::CellCount(int table, int row) const {
    TableOrThrow(*impl_, table);
    const std::vector<Node>& rows = impl_->tables_.Rows(table);
    if (row < 1 || static_cast<size_t>(row) > rows.size()) {
        throw Error(messages::Tr("table {1} has no row {2}", table, row));
    }
    return engine::CellCount(rows[row - 1]);
}

std::string Document::CellText(int table, int row, int column) const {
    return CellTextOf(CellOrThrow(*impl_, table, row, column));
}

std::vector<RunView> Document::CellRuns(int table, int row, int column) const {
    Node cell = CellOrThrow(*impl_, table, row, column);
    std::vector<RunView> runs;
    // NextParagraph runs on past the end of the cell, so Contains is what stops the walk.
    for (Node p = FirstParagraphInCell(cell); p && Contains(cell, p); p = NextParagraph(p)) {
        for (const RunSpan& span : Runs(p)) {
            if (span.length == 0) continue;
            RunView view;
            Node symbol = span.run.child("w:sym");
            if (symbol) {
                view.symbol_font = symbol.attribute("w:font").value();
                unsigned code = 0;
                // w:char holds hexadecimal digits: F0B7 gives 61623. When nothing can be read,
                // code keeps its 0.
                std::sscanf(symbol.attribute("w:char").value(), "%x", &code);
                view.symbol_char = code;
            }
            view.text = RunText(span.run, false);
            std::string align = VertAlignOf(span.run);
            view.subscript = align == "subscript";
            view.superscript = align == "superscript";
            view.bold = IsBold(span.run);
            runs.push_back(std::move(view));
        }
    }
    return runs;
}

// A paragraph gives "P " and its text, a table its row count and the cell count of its first row
// alone: 3 rows, the first with 2 cells, give "T 3 x 2".
std::vector<std::string> Document::Outline() const {
    std::vector<std::string> lines;
    for (Node block = FirstBlockIn(impl_->body_); block; block = NextBlock(block)) {
        if (Is(block, "w:p")) {
            lines.push_back("P " + ParagraphText(block));
        } else {
            int rows = 0;
            for (Node row = block.child("w:tr"); row; row = row.next_sibling("w:tr")) ++rows;
            Node first = block.child("w:tr");
            lines.push_back("T " + std::to_string(rows) + " x " + std::to_string(first ? engine::CellCount(first) : 0));
        }
    }
    return lines;
}

std::optional<std::string> Document::BookmarkText(std::string_view name) const {
    const Bookmark* bookmark = impl_->bookmarks_.Find(name);
    if (!bookmark) return std::nullopt;
    return RangeText(MarkerPoint(bookmark->start), EndPoint(*bookmark));
}

// An absent bookmark gives nullopt, while one whose start marker has no paragraph gives an empty
// string.
std::optional<std::string> Document::BookmarkParagraphText(std::string_view name) const {
    const Bookmark* bookmark = impl_->bookmarks_.Find(name);
    if (!bookmark) return std::nullopt;
    Point start = MarkerPoint(bookmark->start);
    return start.node ? ParagraphText(start.node) : std::string();
}

std::vector<std::string> Document::BookmarkNames() const { return impl_->bookmarks_.Names(); }

std::string Document::MainPartXml() const { return impl_->MainXml(); }

} // namespace engine
