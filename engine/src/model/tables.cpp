#include "model/tables.h"

#include <algorithm>

namespace engine {

namespace {

void CollectTables(Node parent, std::vector<Node>& out) {
    for (Node c = FirstElement(parent); c; c = NextElement(c)) {
        if (Is(c, "w:tbl")) out.push_back(c);
        else if (Is(c, "w:sdt")) CollectTables(c.child("w:sdtContent"), out);
        else if (Is(c, "w:customXml")) CollectTables(c, out);
    }
}

} // namespace

void TableCache::Reset(Node body) {
    body_ = body;
    valid_ = false;
}

void TableCache::Build() {
    std::vector<Node> tables;
    CollectTables(body_, tables);
    entries_.clear();
    positions_.clear();
    positions_valid_ = false;
    last_found_ = 0;
    entries_.reserve(tables.size());
    for (Node table : tables) entries_.push_back(Entry{table, {}, false, 0});
    valid_ = true;
}

void TableCache::BlocksInserted(Node before, Node after) {
    if (!valid_ || before == after) return;
    if (after.parent() != body_) {
        valid_ = false;
        return;
    }
    std::vector<Entry> added;
    for (Node n = before ? NextElement(before) : FirstElement(body_); n != after; n = NextElement(n)) {
        if (!n || Is(n, "w:sdt") || Is(n, "w:customXml")) {
            valid_ = false;
            return;
        }
        if (Is(n, "w:tbl")) added.push_back(Entry{n, {}, false, 0});
    }
    // The new tables follow the last table before them; that one may have merged a pasted table.
    size_t index = 0;
    for (Node n = before; n; n = PrevElement(n)) {
        if (Is(n, "w:sdt") || Is(n, "w:customXml")) {
            valid_ = false;
            return;
        }
        if (Is(n, "w:tbl")) {
            Entry* entry = EntryOf(n);
            if (!entry) {
                valid_ = false;
                return;
            }
            entry->rows_valid = false;
            index = static_cast<size_t>(entry - entries_.data()) + 1;
            break;
        }
    }
    if (added.empty()) return;
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), added.begin(), added.end());
    positions_.clear();
    positions_valid_ = false;
}

int TableCache::Count() {
    if (!valid_) Build();
    return static_cast<int>(entries_.size());
}

Node TableCache::Table(int index) {
    if (index < 1 || index > Count()) return {};
    return entries_[index - 1].table;
}

int TableCache::IndexOf(Node table) {
    Entry* entry = EntryOf(table);
    return entry ? static_cast<int>(entry - entries_.data()) + 1 : 0;
}

TableCache::Entry* TableCache::EntryOf(Node table) {
    if (!valid_) Build();
    // Fills keep working on one table, most often one of the last: look there before building
    // the index of every table, which a rebuild after each paste would otherwise pay for.
    if (last_found_ < entries_.size() && entries_[last_found_].table == table) return &entries_[last_found_];
    if (!positions_valid_) {
        constexpr size_t kNearEnd = 16;
        for (size_t i = entries_.size(); i > 0 && entries_.size() - i < kNearEnd; --i) {
            if (entries_[i - 1].table == table) {
                last_found_ = i - 1;
                return &entries_[last_found_];
            }
        }
        for (size_t i = 0; i < entries_.size(); ++i) positions_[entries_[i].table] = i;
        positions_valid_ = true;
    }
    auto it = positions_.find(table);
    if (it == positions_.end()) return nullptr;
    last_found_ = it->second;
    return &entries_[last_found_];
}

std::vector<Node>& TableCache::RowsOf(Entry& entry) {
    if (!entry.rows_valid) {
        entry.rows.clear();
        for (Node row = entry.table.child("w:tr"); row; row = row.next_sibling("w:tr")) entry.rows.push_back(row);
        entry.rows_valid = true;
    }
    return entry.rows;
}

const std::vector<Node>& TableCache::Rows(int index) {
    static const std::vector<Node> kNone;
    if (index < 1 || index > Count()) return kNone;
    return RowsOf(entries_[index - 1]);
}

int TableCache::RowIndex(Node table, Node row) {
    Entry* entry = EntryOf(table);
    if (!entry) return 0;
    std::vector<Node>& rows = RowsOf(*entry);
    if (rows.empty()) return 0;
    // Fills work near the row they touched last, so search outwards from there.
    size_t hint = std::min(entry->hint, rows.size() - 1);
    for (size_t distance = 0; distance < rows.size(); ++distance) {
        if (hint + distance < rows.size() && rows[hint + distance] == row) {
            entry->hint = hint + distance;
            return static_cast<int>(entry->hint) + 1;
        }
        if (distance <= hint && rows[hint - distance] == row) {
            entry->hint = hint - distance;
            return static_cast<int>(entry->hint) + 1;
        }
    }
    return 0;
}

void TableCache::RowsInserted(Node table, int at, const std::vector<Node>& rows) {
    Entry* entry = EntryOf(table);
    if (!entry || !entry->rows_valid) return;
    if (at < 1 || static_cast<size_t>(at - 1) > entry->rows.size()) {
        entry->rows_valid = false;
        return;
    }
    entry->rows.insert(entry->rows.begin() + (at - 1), rows.begin(), rows.end());
    entry->hint = static_cast<size_t>(at - 1) + rows.size() - 1;
}

} // namespace engine
