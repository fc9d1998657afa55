#include "model/bookmark_mending.h"

#include "xml/text.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

// Every bookmark marker under root, in document order.
std::vector<Node> Markers(Node root) {
    std::vector<Node> markers;
    ForEachElementIn(root, [&](Node n) {
        if (Is(n, "w:bookmarkStart") || Is(n, "w:bookmarkEnd")) markers.push_back(n);
    });
    return markers;
}

} // namespace

BookmarkMends MendBookmarks(Node root) {
    BookmarkMends mends;
    const std::vector<Node> markers = Markers(root);
    std::unordered_multimap<std::string, Node> ends;
    std::unordered_set<std::string> started;
    for (Node marker : markers) {
        const std::string id = marker.attribute("w:id").value();
        if (Is(marker, "w:bookmarkEnd"))
            ends.emplace(id, marker);
        else
            started.insert(id);
    }
    // Decided first and removed after: a removed node is not looked at again.
    std::vector<Node> doomed;
    std::unordered_set<std::string> names;
    for (Node marker : markers) {
        const std::string id = marker.attribute("w:id").value();
        if (Is(marker, "w:bookmarkEnd")) {
            if (!started.contains(id)) {
                doomed.push_back(marker);
                ++mends.unstarted_ends;
            }
            continue;
        }
        auto end = ends.find(id);
        if (end == ends.end()) {
            doomed.push_back(marker);
            ++mends.unended_starts;
        } else if (!names.insert(FoldCase(marker.attribute("w:name").value())).second) {
            doomed.push_back(end->second);
            doomed.push_back(marker);
            ends.erase(end);
            ++mends.repeated_names;
        } else {
            // The end is this start's; a later start of the same id has none left.
            ends.erase(end);
        }
    }
    RemoveAll(doomed);
    return mends;
}

} // namespace engine
