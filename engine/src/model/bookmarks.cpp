#include "model/bookmarks.h"

#include "model/navigation.h"
#include "model/story.h"
#include "xml/text.h"

#include <cstdlib>
#include <unordered_map>

namespace engine {

namespace {

template <typename Visit>
void ForEachElement(Node root, Visit&& visit) {
    for (Node n = FirstElement(root); n; ) {
        visit(n);
        if (Node child = FirstElement(n)) {
            n = child;
            continue;
        }
        while (n && n != root && !NextElement(n)) n = n.parent();
        if (!n || n == root) break;
        n = NextElement(n);
    }
}

} // namespace

void BookmarkIndex::Reset(Node body) {
    body_ = body;
    built_ = false;
}

void BookmarkIndex::Scan() {
    by_name_.clear();
    ids_ = IdPool(1, 0x7FFFFFFF);
    std::vector<Node> starts;
    std::unordered_map<std::string, Node> ends;
    ForEachElement(body_, [&](Node n) {
        bool start = Is(n, "w:bookmarkStart");
        if (!start && !Is(n, "w:bookmarkEnd")) return;
        const char* id = n.attribute("w:id").value();
        ids_.Use(id);
        if (start) starts.push_back(n);
        else ends.emplace(id, n);
    });
    for (Node start : starts) {
        std::string name = start.attribute("w:name").value();
        auto end = ends.find(start.attribute("w:id").value());
        by_name_.emplace(FoldCase(name), Bookmark{name, start, end == ends.end() ? Node{} : end->second});
    }
    built_ = as_scanned_ = true;
}

BookmarkIndex BookmarkIndex::CopyFor(const XmlDocument& copy, Node body) const {
    BookmarkIndex index;
    index.Reset(body);
    if (!built_ || !as_scanned_) return index;
    index.built_ = index.as_scanned_ = true;
    index.ids_ = ids_;
    for (const auto& [key, bookmark] : by_name_)
        index.by_name_.emplace(key, Bookmark{bookmark.name, copy.CopyOf(bookmark.start), copy.CopyOf(bookmark.end)});
    return index;
}

const Bookmark* BookmarkIndex::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    Build();
    auto it = by_name_.find(FoldCase(name));
    return it == by_name_.end() ? nullptr : &it->second;
}

std::vector<std::string> BookmarkIndex::Names() {
    std::vector<std::string> names;
    ForEachElement(body_, [&](Node n) {
        if (Is(n, "w:bookmarkStart")) names.push_back(n.attribute("w:name").value());
    });
    return names;
}

long BookmarkIndex::FreshId() {
    Build();
    as_scanned_ = false;
    return static_cast<long>(ids_.Fresh());
}

void BookmarkIndex::Remove(Node start) {
    Build();
    as_scanned_ = false;
    auto it = by_name_.find(FoldCase(start.attribute("w:name").value()));
    Node end;
    if (it != by_name_.end() && it->second.start == start) {
        end = it->second.end;
        by_name_.erase(it);
    } else {
        // A second bookmark of the same name is not indexed: find its end by id.
        std::string id = start.attribute("w:id").value();
        ForEachElement(body_, [&](Node n) {
            if (!end && Is(n, "w:bookmarkEnd") && id == n.attribute("w:id").value()) end = n;
        });
    }
    if (end) end.parent().remove_child(end);
    start.parent().remove_child(start);
}

Point MarkerPoint(Node marker) {
    if (Node p = Ancestor(marker, "w:p")) return {p, OffsetOf(p, marker)};
    if (Node next = NextParagraph(marker)) return {next, 0};
    Node body = Ancestor(marker, "w:body");
    Node last = LastParagraphOf(LastBlockIn(body));
    return last ? Point{last, ParagraphLength(last)} : Point{};
}

} // namespace engine
