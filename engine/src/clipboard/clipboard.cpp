#include "clipboard/clipboard.h"

#include "clipboard/annotations.h"
#include "clipboard/fragment_survey.h"
#include "clipboard/namespaces.h"
#include "clipboard/parts.h"
#include "editing/block_insertion.h"
#include "editing/editing.h"
#include "editing/moves.h"
#include "editing/typing.h"
#include "model/navigation.h"
#include "model/story.h"
#include "xml/text.h"

#include <engine/errors.h>

#include "messages/translation.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

namespace {

struct Clipboard {
    XmlDocument fragment;  // <fragment> holding the copied blocks
    bool last_open = false;       // the last paragraph's mark was not copied: it joins the target's
    std::uint64_t source = 0;
    Namespaces namespaces;        // prefixes the blocks use, with their URIs
    std::map<std::string, CopiedRelationship> relationships;  // by the source's relationship id
    CopiedAnnotations annotations;  // the notes and comments the blocks refer to

    // What a paste must rework in the blocks; nothing to rework spares it a walk.
    bool bookmarks = false;
    bool drawings = false;
    bool paragraph_ids = false;
    bool relationship_references = false;

    SelectionState selection;  // what was copied, for taking the snapshot again
};

std::shared_ptr<const Clipboard>& TheClipboard() {
    static std::shared_ptr<const Clipboard> clipboard;
    return clipboard;
}

// Snapshots of unedited documents, latest first: a copy of the same selection takes one again
// even when other copies came between (a lot template copied between a lot's table copies).
constexpr size_t kKeptSnapshots = 4;

std::deque<std::shared_ptr<const Clipboard>>& KeptSnapshots() {
    static std::deque<std::shared_ptr<const Clipboard>> kept;
    return kept;
}

// Snapshots of whole tables or rows of edited documents, nothing dropped from them, latest first, kept apart so
// that they never push out the snapshots above: a copied block of tables taken again for each
// group finds its snapshot by content.
std::deque<std::shared_ptr<const Clipboard>>& KeptBlockSnapshots() {
    static std::deque<std::shared_ptr<const Clipboard>> kept;
    return kept;
}

void CopyCells(const CellBlock& block, Node root) {
    if (block.kind == CellKind::Table) {
        root.append_copy(block.table);
        return;
    }
    Node table = root.append_child("w:tbl");
    for (Attribute a : block.table.attributes()) table.append_copy(a);
    for (Node c = FirstElement(block.table); c; c = NextElement(c)) {
        if (Is(c, "w:tblPr") || Is(c, "w:tblGrid")) table.append_copy(c);
    }
    for (Node row = block.first_row; row; row = row.next_sibling("w:tr")) {
        Node copy = table.append_copy(row);
        if (block.kind == CellKind::Cell) {
            std::vector<Node> outside;
            int index = 0;
            for (Node cell = copy.child("w:tc"); cell; cell = cell.next_sibling("w:tc")) {
                ++index;
                if (index < block.first_col || index > block.last_col) outside.push_back(cell);
            }
            RemoveAll(outside);
        }
        if (row == block.last_row) break;
    }
}

// Copies the blocks a text range covers: partial first and last paragraphs, whole tables.
bool CopyText(const TextRange& range, Node root) {
    Point start = EditablePoint(range.start);
    bool after_mark = !range.end.IsRowEnd() && range.end.offset > ParagraphLength(range.end.node);
    Point end = EditablePoint(range.end);
    Node first = start.node;
    Node last = end.node;
    if (first == last) {
        Node copy = root.append_copy(first);
        RemoveChars(copy, end.offset, ParagraphLength(copy));
        RemoveChars(copy, 0, start.offset);
        return !after_mark || !NextBlock(last);
    }
    Node container = CommonContainer(first, last);
    Node first_block = BlockOf(first, container);
    Node last_block = BlockOf(last, container);
    if (first_block == last_block) {
        root.append_copy(first_block);
        return false;
    }
    for (Node b = first_block; b; b = NextBlock(b)) {
        Node copy = root.append_copy(b);
        if (b == last) RemoveChars(copy, end.offset, ParagraphLength(copy));
        if (b == first) RemoveChars(copy, 0, start.offset);
        if (b == last_block) break;
    }
    return last_block == last && (!after_mark || !NextBlock(last));
}

// Bookmark markers whose partner was left behind are not copied; returns how many stay.
size_t DropOrphanMarkers(const std::vector<Node>& markers) {
    std::set<std::string_view> starts, ends;
    for (Node n : markers) (Is(n, "w:bookmarkStart") ? starts : ends).insert(n.attribute("w:id").value());
    std::vector<Node> orphans;
    for (Node n : markers) {
        const std::set<std::string_view>& partners = Is(n, "w:bookmarkStart") ? ends : starts;
        if (!partners.count(n.attribute("w:id").value())) orphans.push_back(n);
    }
    RemoveAll(orphans);
    return markers.size() - orphans.size();
}

// Gives pasted bookmarks fresh ids, dropping those whose names the target already has.
class BookmarkRenumbering {
public:
    explicit BookmarkRenumbering(DocumentImpl& document) : document_(document) {}

    void Visit(Node n) {
        if (Is(n, "w:bookmarkStart")) {
            std::string name = n.attribute("w:name").value();
            if (document_.bookmarks_.Find(name) || !names_.insert(FoldCase(name)).second) {
                dropped_.push_back(n);
                return;
            }
            std::string fresh = std::to_string(document_.bookmarks_.FreshId());
            ids_[n.attribute("w:id").value()] = fresh;
            n.attribute("w:id").set_value(fresh.c_str());
        } else if (Is(n, "w:bookmarkEnd")) {
            auto it = ids_.find(n.attribute("w:id").value());
            if (it == ids_.end()) dropped_.push_back(n);
            else n.attribute("w:id").set_value(it->second.c_str());
        }
    }
    // Removes the markers Visit dropped.
    void RemoveDropped() { RemoveAll(dropped_); }

private:
    DocumentImpl& document_;
    std::map<std::string, std::string> ids_;
    std::set<std::string> names_;
    std::vector<Node> dropped_;
};

// Renumbers bookmarks and drawings and strips the paragraph ids Word makes anew, in one walk
// and only for what the clipboard holds. `first_drawing` is the id for the first drawing,
// taken before the blocks were staged in the target.
void Renumber(DocumentImpl& document, Node root, const Clipboard& clipboard, unsigned first_drawing) {
    if (!clipboard.bookmarks && !clipboard.drawings && !clipboard.paragraph_ids) return;
    BookmarkRenumbering bookmarks(document);
    bool first = true;
    ForEachElementIn(root, [&](Node n) {
        if (clipboard.bookmarks) bookmarks.Visit(n);
        if (clipboard.drawings && LocalNameOf(n.name()) == "docPr") {
            Attribute id = n.attribute("id");
            if (!id) id = n.append_attribute("id");
            id.set_value(first ? first_drawing : document.FreshDrawingId());
            first = false;
        }
        if (clipboard.paragraph_ids) {
            n.remove_attribute("w14:paraId");
            n.remove_attribute("w14:textId");
        }
    });
    bookmarks.RemoveDropped();
}

// The blocks staged as the last child of the target's main part (outside its story), where
// they are prepared and from where they move into place; what they leave goes with it.
class StagedBlocks {
public:
    explicit StagedBlocks(DocumentImpl& document) : document_(document), root_(document.main_.append_child("fragment")) {}
    ~StagedBlocks() { document_.main_.remove_child(root_); }
    StagedBlocks(const StagedBlocks&) = delete;
    StagedBlocks& operator=(const StagedBlocks&) = delete;

    Node Root() const { return root_; }

private:
    DocumentImpl& document_;
    Node root_;
};

void PrepareFragment(DocumentImpl& document, Node root, const Clipboard& clipboard, unsigned first_drawing) {
    Renumber(document, root, clipboard, first_drawing);
    const bool same_document = clipboard.source == document.id_;
    PasteAnnotations(document, root, clipboard.annotations, same_document);
    if (same_document) return;
    Namespaces namespaces = DeclareNamespaces(document.main_.document_element(), root, clipboard.namespaces);
    if (clipboard.relationship_references) CarryRelationships(document, document.main_part_, root, namespaces, clipboard.relationships);
}

bool SameSelection(const SelectionState& a, const SelectionState& b) {
    if (a.cells != b.cells) return false;
    if (!a.cells) return a.text.start == b.text.start && a.text.end == b.text.end;
    return a.block.table == b.block.table && a.block.first_row == b.block.first_row && a.block.last_row == b.block.last_row &&
           a.block.first_col == b.block.first_col && a.block.last_col == b.block.last_col && a.block.kind == b.block.kind;
}

// Whether a selection of whole tables or rows holds what `fragment` holds, as CopyCells would
// copy it; false for a block of cells.
bool BlockHolds(const CellBlock& block, Node fragment) {
    Node copied = fragment.first_child();
    if (!copied || copied.next_sibling()) return false;
    if (block.kind == CellKind::Table) return SameTree(block.table, copied);
    if (block.kind != CellKind::Rows || !Is(copied, "w:tbl")) return false;
    if (!SameAttributes(block.table, copied)) return false;
    Node next = copied.first_child();
    auto holds = [&next](Node live) {
        if (!next || !SameTree(live, next)) return false;
        next = next.next_sibling();
        return true;
    };
    for (Node c = FirstElement(block.table); c; c = NextElement(c)) {
        if ((Is(c, "w:tblPr") || Is(c, "w:tblGrid")) && !holds(c)) return false;
    }
    for (Node row = block.first_row; row; row = row.next_sibling("w:tr")) {
        if (!holds(row)) return false;
        if (row == block.last_row) break;
    }
    return !next;
}

// A kept snapshot of this selection of this document, taken when it was as unedited as it
// is now, or, once it is edited, of whole tables or rows holding what the selection holds
// now; null when there is none.
std::shared_ptr<const Clipboard> KeptSnapshotOf(const DocumentImpl& document) {
    const SelectionState& s = document.selection_;
    if (!document.main_modified_) {
        for (const std::shared_ptr<const Clipboard>& kept : KeptSnapshots()) {
            if (kept->source == document.id_ && SameSelection(kept->selection, s)) return kept;
        }
        return nullptr;
    }
    if (!s.cells || s.block.kind == CellKind::Cell) return nullptr;
    for (const std::shared_ptr<const Clipboard>& kept : KeptBlockSnapshots()) {
        if (kept->source == document.id_ && BlockHolds(s.block, kept->fragment.document_element())) return kept;
    }
    return nullptr;
}

void Keep(const std::shared_ptr<const Clipboard>& snapshot, bool edited) {
    std::deque<std::shared_ptr<const Clipboard>>& kept = edited ? KeptBlockSnapshots() : KeptSnapshots();
    kept.push_front(snapshot);
    if (kept.size() > kKeptSnapshots) kept.pop_back();
}

constexpr size_t kPasteSources = 4;

// The fragment of `clipboard` as kept in the target, parsed from its text on the second paste
// into that document: copies from it share its names and values instead of allocating their
// own. Null on the first paste, and when the parse does not give the same nodes back (a
// carriage return in text, "]]>" in a CDATA section): the paste copies from the clipboard.
Node KeptFragment(DocumentImpl& document, const std::shared_ptr<const Clipboard>& clipboard) {
    std::vector<DocumentImpl::PasteSource>& sources = document.paste_sources_;
    auto same = [&](const DocumentImpl::PasteSource& s) {
        return !s.snapshot.owner_before(clipboard) && !clipboard.owner_before(s.snapshot);
    };
    auto found = std::find_if(sources.begin(), sources.end(), same);
    if (found == sources.end()) {
        if (sources.size() == kPasteSources) {
            if (sources.back().kept) document.main_.remove_child(sources.back().kept);
            sources.pop_back();
        }
        sources.insert(sources.begin(), {clipboard, Node(), false});
        return Node();
    }
    std::rotate(sources.begin(), found, found + 1);
    DocumentImpl::PasteSource& source = sources.front();
    if (source.kept || source.kept_tried) return source.kept.first_child();
    source.kept_tried = true;
    const Node fragment = clipboard->fragment.document_element();
    const std::string text = SerializeNode(fragment);
    Node holder = document.main_.append_child(DocumentImpl::kKeptFragment);
    const bool parsed = static_cast<bool>(ParseInto(holder, text));
    if (!parsed || !SameTree(fragment, holder.first_child()) || holder.first_child().next_sibling()) {
        document.main_.remove_child(holder);
        return Node();
    }
    source.kept = holder;
    return holder.first_child();
}

} // namespace

void Copy(DocumentImpl& document) {
    const SelectionState& s = document.selection_;
    if (!s.cells && s.text.IsCollapsed()) throw Error(messages::Tr("{1}: the selection is empty", "Copy"));
    if (std::shared_ptr<const Clipboard> kept = KeptSnapshotOf(document)) {
        TheClipboard() = std::move(kept);
        return;
    }
    auto snapshot = std::make_shared<Clipboard>();
    Clipboard& clipboard = *snapshot;
    Node root = clipboard.fragment.append_child("fragment");
    if (s.cells) CopyCells(s.block, root);
    else clipboard.last_open = CopyText(s.text, root);
    const Node source_root = document.main_.document_element();
    FragmentSurvey survey = SurveyFragment(root, source_root);
    const size_t kept_markers = DropOrphanMarkers(survey.bookmark_markers);
    clipboard.annotations = CopyAnnotations(document, survey.annotation_marks);
    clipboard.source = document.id_;
    // Dropped markers and marks may have been the only users of a prefix.
    const bool dropped = kept_markers < survey.bookmark_markers.size() || !survey.annotation_marks.Empty();
    clipboard.namespaces = dropped ? UsedNamespaces(source_root, root) : NamespacesFor(source_root, survey.unbound_prefixes);
    clipboard.relationships = FindRelationships(document, document.main_part_, survey.relationship_ids);
    clipboard.relationship_references = !survey.relationship_ids.empty();
    clipboard.bookmarks = kept_markers > 0;
    clipboard.drawings = survey.drawings > 0;
    clipboard.paragraph_ids = survey.paragraph_ids;
    clipboard.selection = s;
    // Blocks that are the selection as it stood (nothing dropped, no note or comment involved)
    // may be taken again after edits by a selection holding the same content.
    if (!document.main_modified_) Keep(snapshot, false);
    else if (!dropped && s.cells && s.block.kind != CellKind::Cell) Keep(snapshot, true);
    TheClipboard() = std::move(snapshot);
}

void Paste(DocumentImpl& document, const char* call) {
    const std::shared_ptr<const Clipboard> clipboard = TheClipboard();
    if (!clipboard) throw Error(messages::Tr("{1}: the clipboard is empty", call));
    SelectionState& s = document.selection_;
    Point at;
    if (s.cells) at = CollapsedStart(document);
    else if (!s.text.IsCollapsed()) at = DeleteRange(document, s.text.start, s.text.end);
    else at = s.text.start;
    at = EditablePoint(at);

    // The first drawing id is taken before the blocks are staged: the first one taken scans
    // the main part for the ids in use, and must not count the copied ones.
    const unsigned first_drawing = clipboard->drawings ? document.FreshDrawingId() : 0;
    StagedBlocks staged(document);
    Node root = staged.Root();
    Node kept = KeptFragment(document, clipboard);
    const Node fragment = kept ? kept : clipboard->fragment.document_element();
    for (Node c = fragment.first_child(); c; c = c.next_sibling()) root.append_copy(c);
    PrepareFragment(document, root, *clipboard, first_drawing);
    std::vector<Node> blocks;
    for (Node c = FirstElement(root); c; c = NextElement(c)) blocks.push_back(c);
    // What stands just before the pasted blocks: the paragraph split at the point, or the
    // sibling before the paragraph they go in front of.
    const Node before = at.offset > 0 ? at.node : PrevElement(at.node);
    Point end = blocks.empty() ? at : MoveBlocksTo(at, blocks, clipboard->last_open);
    if (!blocks.empty()) document.tables_.BlocksInserted(before, end.node);
    document.bookmarks_.Invalidate();
    document.Touch();
    document.selection_ = SelectionState::At(end);
}

} // namespace engine
