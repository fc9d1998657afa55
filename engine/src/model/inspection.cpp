#include "model/inspection.h"

#include "model/navigation.h"
#include "model/story.h"

#include <engine/errors.h>

#include "messages/translation.h"

namespace engine {

std::string RangeText(Point start, Point end) {
    if (start.IsRowEnd() || end.IsRowEnd() || !start.node || !end.node) return {};
    std::string text;
    for (Node p = start.node; p; p = NextParagraph(p)) {
        int length = ParagraphLength(p);
        int from = p == start.node ? start.offset : 0;
        int to = p == end.node ? std::min(end.offset, length) : length;
        text += ParagraphText(p, from, to);
        if (p == end.node) {
            if (end.offset > length) text += '\n';
            break;
        }
        text += '\n';
    }
    return text;
}

std::string CellTextOf(Node cell) {
    std::string text;
    bool first = true;
    for (Node p = FirstParagraphInCell(cell); p && Contains(cell, p); p = NextParagraph(p)) {
        if (!first) text += '\n';
        text += ParagraphText(p);
        first = false;
    }
    return text;
}

Node TableOrThrow(DocumentImpl& document, int table) {
    Node found = document.tables_.Table(table);
    if (!found) throw Error(messages::Tr("table {1} does not exist", table));
    return found;
}

Node CellOrThrow(DocumentImpl& document, int table, int row, int column) {
    TableOrThrow(document, table);
    const std::vector<Node>& rows = document.tables_.Rows(table);
    Node cell;
    if (row >= 1 && static_cast<size_t>(row) <= rows.size()) cell = CellAt(rows[row - 1], column);
    if (!cell) {
        throw Error(messages::Tr("table {1} has no cell ({2}, {3})", table, row, column));
    }
    return cell;
}

} // namespace engine
