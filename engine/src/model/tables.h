#pragma once
// The body's top-level tables in document order, and each one's rows, kept between calls.
// The table list is rebuilt lazily after a structural change; row lists are updated in place
// when rows are inserted, so filling a table stays linear in its rows.
#include "xml/xml.h"

#include <unordered_map>
#include <vector>

namespace engine {

class TableCache {
public:
    void Reset(Node body);
    // Forgets the table list after blocks were added or removed at body level.
    void Invalidate() { valid_ = false; }
    // Records the blocks just inserted between two siblings (before null: at the start of their
    // parent), and that the table just before them may have taken rows; forgets the list when
    // they are not body blocks it can place.
    void BlocksInserted(Node before, Node after);

    int Count();
    // Table `index` (from 1); null when there is no such table.
    Node Table(int index);
    // Position of a top-level table (from 1); 0 for a nested table or another node.
    int IndexOf(Node table);
    // Rows of top-level table `index`; empty for a missing table.
    const std::vector<Node>& Rows(int index);
    // Position of a row of a top-level table (from 1); 0 when unknown.
    int RowIndex(Node table, Node row);
    // Records rows just inserted into a table so that they hold positions `at`.. (from 1).
    void RowsInserted(Node table, int at, const std::vector<Node>& rows);

private:
    struct Entry {
        Node table;
        std::vector<Node> rows;
        bool rows_valid = false;
        size_t hint = 0;
    };
    void Build();
    Entry* EntryOf(Node table);
    std::vector<Node>& RowsOf(Entry& entry);

    Node body_;
    bool valid_ = false;
    std::vector<Entry> entries_;
    // Index of every table by node, built only when a lookup misses the tables near the end.
    std::unordered_map<Node, size_t> positions_;
    bool positions_valid_ = false;
    size_t last_found_ = 0;
};

} // namespace engine
