#pragma once
// Bookmarks of the main story: an index by case-folded name, built on first use and kept
// up to date as markers are removed, and the text points their markers stand at.
#include "model/id_pool.h"
#include "model/positions.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct Bookmark {
    std::string name;
    Node start;  // w:bookmarkStart
    Node end;    // w:bookmarkEnd; null when the document lacks it
};

class BookmarkIndex {
public:
    void Reset(Node body);
    // Forgets everything; the next query scans the document again.
    void Invalidate() { built_ = false; }
    // Scans the document now when nothing is indexed yet.
    void Build() { if (!built_) Scan(); }
    // The index of a copy of this index's document made record for record (XmlDocument::Copy)
    // whose body is `body`: what a scan of the copy would give, taken from this one when it was
    // scanned and has had nothing removed or handed out since; else one that scans on first use.
    BookmarkIndex CopyFor(const XmlDocument& copy, Node body) const;

    // The bookmark of that name (case-insensitive, the first one wins); null when absent.
    const Bookmark* Find(std::string_view name);
    // Names in document order; empty for a document without bookmarks.
    std::vector<std::string> Names();
    // A w:id no marker uses yet: above every one in use, else the smallest free one.
    long FreshId();
    // Removes both markers of the bookmark whose start this is, and forgets it.
    void Remove(Node start);

private:
    void Scan();

    Node body_;
    bool built_ = false;
    bool as_scanned_ = false;  // built, and nothing removed or handed out since
    IdPool ids_{1, 0x7FFFFFFF};
    std::unordered_map<std::string, Bookmark> by_name_;
};

// The text point a marker stands at: its offset in its paragraph, or for a marker between
// blocks or rows, the start of the next paragraph (the end of the story when none follows).
Point MarkerPoint(Node marker);

} // namespace engine
