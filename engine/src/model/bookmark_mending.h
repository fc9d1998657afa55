#pragma once
// Bookmarks made into what Word keeps of them when it opens a document: LibreOffice's import of
// Word 97-2003 files writes, for some bookmarks, a second start of the same name that is never
// ended, which Word would repair.
#include "xml/xml.h"

namespace engine {

// What MendBookmarks removed.
struct BookmarkMends {
    int unended_starts = 0;   // starts whose id no end has
    int unstarted_ends = 0;   // ends whose id no start has
    int repeated_names = 0;   // bookmarks whose name (case-insensitive) an earlier one has
    bool Any() const { return unended_starts + unstarted_ends + repeated_names > 0; }
};

// Removes, under `root`, every bookmark start whose id no end has and every end whose id no
// start has, then of bookmarks sharing a name the later ones with their ends, so that the
// first, which the engine's lookups find, stays. Nothing for a root without bookmarks; never fails.
BookmarkMends MendBookmarks(Node root);

} // namespace engine
