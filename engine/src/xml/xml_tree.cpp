/*
 * Keeps an XML document as arrays of node and attribute records linked by 32-bit index, index 0
 * standing for none. Text lives in blocks that stay put and is reached by handle, and names are
 * interned to small ids. Node and Attribute pair a tree pointer with an index; an insertion
 * prepares names and text, takes a record, then links it. Taking a record can move its array, so
 * references must be fetched again after NewNode, NewAttribute or OwnAttributes. Copies within one
 * tree share attribute lists until an edit separates them. Freed records are reused through free
 * lists, while replaced text stays in its block.
 */
#include "xml/xml_tree.h"

#include "xml/huge_pages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace engine {

namespace xml_detail {

namespace {

// Page 0 of the text pages, so that handle 0, which Store returns for empty text, leads to an
// empty string without a block.
constexpr char kEmptyText[1] = {'\0'};

// Arrays past this size live in mappings of their own, grown by remapping their pages instead
// of copying them; smaller ones are the C heap's. Under AddressSanitizer every array is the
// heap's, where reads past its end are caught.
#if defined(__SANITIZE_ADDRESS__)
#define FILL_XML_ARRAYS_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FILL_XML_ARRAYS_ON_HEAP 1
#endif
#endif
#ifdef FILL_XML_ARRAYS_ON_HEAP
// No array reaches this size, so each size test below picks the heap.
constexpr size_t kMappedFrom = SIZE_MAX;
#else
constexpr size_t kMappedFrom = size_t{256} << 10;
#endif

// Moves the records as raw bytes, so Record must be trivially copyable. The array may change
// address. When realloc fails, array and capacity are untouched and still match.
template <typename Record>
void Grow(Record*& array, uint32_t& capacity) {
    if (capacity == UINT32_MAX) throw std::bad_alloc();
    // Capacities run 16, 32, 64 and so on, and stop at UINT32_MAX where doubling would overflow.
    uint32_t wanted = capacity < 16 ? 16 : (capacity > UINT32_MAX / 2 ? UINT32_MAX : capacity * 2);
    // An array that leaves the heap starts at a huge page's size: one fault instead of 512.
    if (size_t{capacity} * sizeof(Record) < kMappedFrom && size_t{wanted} * sizeof(Record) >= kMappedFrom) {
        // With 12-byte records, going from 16384 (196608 bytes) to 32768 (393216 bytes) crosses
        // 262144, so the capacity is raised to at least what fills a huge page.
        wanted = std::max<uint32_t>(wanted, kHugePageBytes / sizeof(Record));
    }
    // The old size tells which allocator holds the array now and the new size which one must hold
    // it next. Both are computed as size_t because the product can exceed 32 bits.
    const size_t had = size_t{capacity} * sizeof(Record), bytes = size_t{wanted} * sizeof(Record);
    void* grown = nullptr;
    if (bytes < kMappedFrom) {
        // A first growth comes here with a null array, for which realloc acts as malloc.
        grown = std::realloc(array, bytes);
        if (!grown) throw std::bad_alloc();
    } else if (had < kMappedFrom) {
        grown = MapPages(bytes);
        std::memcpy(grown, array, had);
        std::free(array);
    } else {
        grown = RemapPages(array, had, bytes);
    }
    array = static_cast<Record*>(grown);
    capacity = wanted;
}

// A block that never grows: the heap's when small, pages of its own when large.
template <typename Record>
Record* Allocate(size_t bytes) {
    void* block = bytes < kMappedFrom ? std::malloc(bytes) : MapPages(bytes);
    if (!block) throw std::bad_alloc();
    return static_cast<Record*>(block);
}

// The size decides between free and unmapping, so it must be the one the block was allocated with.
// A null array with 0 bytes is fine, since free ignores null.
template <typename Record>
void Release(Record* array, size_t bytes) {
    if (bytes < kMappedFrom) {
        std::free(array);
    } else {
        UnmapPages(array, bytes);
    }
}

// FNV-1a in 64 bits. Reading bytes as unsigned char keeps those above 127 from being sign-extended
// into the high bits. Intern uses just the low bits, through its mask.
uint64_t HashOf(std::string_view s) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

} // namespace

// Open addressing over the interned names' ids; names are few and short.
struct Tree::NameTable {
    std::vector<uint32_t> slots;  // id + 1, 0 when free
    // Kept to at most half the slots, so a probe always ends at a free one.
    size_t used = 0;
};

Tree::Tree() : names_(std::make_unique<NameTable>()) { Reset(); }

Tree::~Tree() {
    Release(nodes_, size_t{node_capacity_} * sizeof(NodeRecord));
    Release(attributes_, size_t{attribute_capacity_} * sizeof(AttributeRecord));
    FreeBlocks();
}

// Leaves pages_ pointing into freed memory, so callers must rebuild it before text is read again.
void Tree::FreeBlocks() {
    for (const Block& block : blocks_) Release(block.start, block.bytes);
    blocks_.clear();
}

// Empties the tree but keeps both record arrays at their grown capacity, so refilling it needs
// fewer allocations. Earlier node and attribute handles no longer mean anything afterwards.
void Tree::Reset() {
    node_count_ = 0;
    // Must be zeroed before the NewNode calls below: NewNode prefers the free list, and the null
    // and document nodes have to land on indices 0 and 1.
    free_nodes_ = 0;
    attribute_count_ = 1;  // index 0 is the null attribute
    free_attributes_ = 0;
    if (attribute_capacity_ == 0) Grow(attributes_, attribute_capacity_);
    attributes_[0] = AttributeRecord{0, 0, 0};  // what a handle to a removed attribute reads
    origins_.clear();
    FreeBlocks();
    pages_.assign(1, kEmptyText);
    fill_ = nullptr;
    // With no room left, the first Reserve opens a block and sets fill_handle_ itself.
    room_ = 0;
    next_block_ = 4096;
    // Entry 0 is the empty name, so interned names get ids from 1 and id 0 can mean no name.
    names_of_.assign(1, NameEntry{0, 0});
    // The slot count must stay a power of two, because Intern wraps its probes with a mask.
    names_->slots.assign(64, 0);
    names_->used = 0;
    NewNode(NodeType::null, 0);  // index 0: the null node
    NewNode(NodeType::document, 0);
}

void Tree::Clear() { Reset(); }

namespace {

// A fresh array of `capacity` records as Grow would have made it, holding the first `count` of `from`.
template <typename Record>
Record* CopiedArray(const Record* from, uint32_t count, uint32_t capacity) {
    // The source's capacity is kept, not cut down to count, because Grow and Release work out the
    // array's size and allocator from the capacity.
    if (capacity == 0) return nullptr;
    Record* array = Allocate<Record>(size_t{capacity} * sizeof(Record));
    std::memcpy(array, from, size_t{count} * sizeof(Record));
    return array;
}

} // namespace

// Record links, name ids and text handles are positions, not addresses, so the arrays can be
// copied as bytes and still hold. Just the block and page pointers have to be rebuilt.
void Tree::CopyFrom(const Tree& source) {
    // Going on would release the arrays that are about to be read.
    if (&source == this) return;
    Release(nodes_, size_t{node_capacity_} * sizeof(NodeRecord));
    // Null with capacity 0 keeps the destructor from releasing the old array again if an
    // allocation below throws.
    nodes_ = nullptr;
    node_capacity_ = 0;
    Release(attributes_, size_t{attribute_capacity_} * sizeof(AttributeRecord));
    attributes_ = nullptr;
    attribute_capacity_ = 0;
    FreeBlocks();
    nodes_ = CopiedArray(source.nodes_, source.node_count_, source.node_capacity_);
    node_capacity_ = source.node_capacity_;
    node_count_ = source.node_count_;
    free_nodes_ = source.free_nodes_;
    attributes_ = CopiedArray(source.attributes_, source.attribute_count_, source.attribute_capacity_);
    attribute_capacity_ = source.attribute_capacity_;
    attribute_count_ = source.attribute_count_;
    free_attributes_ = source.free_attributes_;
    // Text pages: each block's pages follow the empty text's, block after block, as Reserve
    // added them; the block being filled is copied as far as it is filled.
    pages_.assign(1, kEmptyText);
    fill_ = nullptr;
    for (const Block& block : source.blocks_) {
        char* copy = Allocate<char>(block.bytes);
        blocks_.push_back(Block{copy, block.bytes});
        const bool filling = source.fill_ && &block == &source.blocks_.back();
        // Bytes past the fill point were never written, so the last block is copied only up to
        // there.
        std::memcpy(copy, block.start, filling ? static_cast<size_t>(source.fill_ - block.start) : block.bytes);
        if (filling) fill_ = copy + (source.fill_ - block.start);
        // Gives the same page count as the rounding up in Reserve: a block of one and a half pages
        // adds two entries. A different count would shift the handles of later blocks.
        for (size_t i = 0; i * kPageBytes < block.bytes; ++i) pages_.push_back(copy + i * kPageBytes);
    }
    room_ = fill_ ? source.room_ : 0;
    fill_handle_ = source.fill_handle_;
    next_block_ = source.next_block_;
    // Ids are indices into names_of_, so this list and the slots of the name table must be copied
    // together.
    names_of_ = source.names_of_;
    origins_ = source.origins_;
    *names_ = *source.names_;
}

// Takes the head of the free list, chained through next_sibling, before extending the array. The
// record comes back unlinked, with its type in the bits above kKindShift and its name id below.
// Extending may move the array, which ends earlier NodeRecord references.
uint32_t Tree::NewNode(NodeType type, uint32_t name) {
    uint32_t index;
    if (free_nodes_) {
        index = free_nodes_;
        free_nodes_ = nodes_[index].next_sibling;
    } else {
        if (node_count_ == node_capacity_) Grow(nodes_, node_capacity_);
        index = node_count_++;
    }
    nodes_[index] = NodeRecord{(static_cast<uint32_t>(type) << kKindShift) | name, 0, 0, 0, 0, 0};
    return index;
}

// The new record ends its list (next is 0) and carries no shared mark, so name must be passed with
// that mark masked off.
uint32_t Tree::NewAttribute(uint32_t name, uint32_t value) {
    uint32_t index;
    if (free_attributes_) {
        index = free_attributes_;
        free_attributes_ = attributes_[index].next;
    } else {
        if (attribute_count_ == attribute_capacity_) Grow(attributes_, attribute_capacity_);
        index = attribute_count_++;
    }
    attributes_[index] = AttributeRecord{name, value, 0};
    // Once origins are kept, each new record needs an entry, and a reused index must lose its old
    // one, or CopyOf would follow a link of the record that was there before.
    if (!origins_.empty()) {
        if (index >= origins_.size()) origins_.resize(attribute_capacity_, 0);
        origins_[index] = 0;
    }
    return index;
}

// The caller must have taken the record out of its list, because next now chains the free list.
// Zeroed name and value make a leftover handle read as empty.
void Tree::FreeAttribute(uint32_t attribute) {
    attributes_[attribute] = AttributeRecord{0, 0, free_attributes_};
    free_attributes_ = attribute;
}

// Needs no stack, as the way back up goes through the parent links. For a with children b and c,
// the order is b, c, a, and the next NewNode hands out a first.
void Tree::FreeSubtree(uint32_t node) {
    // Walks the subtree by its links, freeing each node once its children are freed.
    uint32_t at = node;
    for (;;) {
        while (nodes_[at].first_child) at = nodes_[at].first_child;
        NodeRecord& r = nodes_[at];
        const NodeType type = static_cast<NodeType>(r.kind_and_name >> kKindShift);
        // Records of a shared list are left alone: another element may still use them, and no
        // count of users is kept.
        if ((type == NodeType::element || type == NodeType::declaration) && !(r.kind_and_name & kSharesAttributes)) {
            for (uint32_t a = r.content; a;) {
                const uint32_t next = attributes_[a].next;
                FreeAttribute(a);
                a = next;
            }
        }
        // Read before the record is overwritten, since next_sibling becomes the free list's link.
        const uint32_t next = r.next_sibling, parent = r.parent;
        const bool done = at == node;
        r = NodeRecord{0, 0, 0, 0, free_nodes_, 0};
        free_nodes_ = at;
        if (done) return;
        if (next) {
            at = next;
        } else {
            // Without this the descent at the top of the loop would enter the freed children
            // again.
            nodes_[parent].first_child = 0;  // every child of it is freed
            at = parent;
        }
    }
}

// Finds the record in the element's own list that descends from the given shared one, or 0. Say
// record 5 was copied to 9, and 9 was shared and copied to 12: asked for 5, the walk from 12 goes
// to 9, then to 5, and returns 12.
uint32_t Tree::CopyOf(uint32_t element, uint32_t shared) const {
    if (origins_.empty()) return 0;
    // A list shared again and left again is a copy of a copy: origins lead back through both.
    for (uint32_t a = nodes_[element].content; a; a = attributes_[a].next) {
        for (uint32_t from = origins_[a]; from; from = origins_[from]) {
            if (from == shared) return a;
        }
    }
    return 0;
}

// Marks the element and its records, so an attribute handle can tell from its record alone that it
// must not write there. The records keep the mark for good; OwnAttributes replaces them with
// unmarked copies.
void Tree::ShareAttributes(uint32_t element) {
    NodeRecord& r = nodes_[element];
    if (r.kind_and_name & kSharesAttributes) return;  // its records are marked already
    r.kind_and_name |= kSharesAttributes;
    for (uint32_t a = r.content; a; a = attributes_[a].next) attributes_[a].name |= kSharedAttribute;
}

// Gives the element a private copy of its shared list, in the same order. Values are copied as
// handles, so no text is duplicated. Attribute handles taken earlier still name the shared records
// until Attribute::Own moves them over.
void Tree::OwnAttributes(uint32_t element) {
    if (!(nodes_[element].kind_and_name & kSharesAttributes)) return;
    // Origins are kept from the first separation on, so a tree that never separates a list spends
    // no memory on them.
    if (origins_.empty()) origins_.resize(attribute_capacity_, 0);
    // Linked by index: adding an attribute may move the attribute array.
    uint32_t last = 0;
    // The first round redirects the element's content to the copy, but the walk goes on through
    // the shared records, whose links stay unchanged.
    for (uint32_t a = nodes_[element].content; a; a = attributes_[a].next) {
        const uint32_t copied = NewAttribute(attributes_[a].name & kNameMask, attributes_[a].value);
        origins_[copied] = a;
        (last ? attributes_[last].next : nodes_[element].content) = copied;
        last = copied;
    }
    nodes_[element].kind_and_name &= ~kSharesAttributes;
}

// Hands out unwritten space and the handle that leads to it. A piece lies within one block: if it
// does not fit, a new block is opened and the rest of the old one stays unused. A piece longer
// than a page still works, as its block's pages are numbered in a row.
char* Tree::Reserve(size_t bytes, uint32_t& handle) {
    if (bytes > room_) {
        const size_t size = std::max(bytes, next_block_);
        const size_t pages = (size + kPageBytes - 1) / kPageBytes;
        // Checked before allocating, so a refusal leaves the tree as it was.
        if (pages_.size() + pages > kMaxPages) throw std::bad_alloc();
        char* block = Allocate<char>(size);
        blocks_.push_back(Block{block, size});
        fill_handle_ = static_cast<uint32_t>(pages_.size() << kPageShift);
        for (size_t i = 0; i < pages; ++i) pages_.push_back(block + i * kPageBytes);
        fill_ = block;
        room_ = size;
        // Blocks double while the heap's; the first one of pages of its own is a whole page.
        next_block_ = next_block_ * 2 < kMappedFrom ? std::min<size_t>(next_block_ * 2, kPageBytes) : kPageBytes;
    }
    char* at = fill_;
    handle = fill_handle_;
    fill_ += bytes;
    room_ -= bytes;
    fill_handle_ += static_cast<uint32_t>(bytes);
    return at;
}

// Stores a terminated copy without looking for an equal text. Blocks never move, so text may
// itself point into this tree.
uint32_t Tree::Store(std::string_view text) {
    if (text.empty()) return 0;
    uint32_t handle;
    char* at = Reserve(text.size() + 1, handle);
    std::memcpy(at, text.data(), text.size());
    at[text.size()] = '\0';
    return handle;
}

// Returns the same id for equal names, probing slot by slot from the hash until the name or a free
// slot turns up.
uint32_t Tree::Intern(std::string_view name) {
    if (name.empty()) return 0;
    NameTable& table = *names_;
    const size_t mask = table.slots.size() - 1;
    size_t i = HashOf(name) & mask;
    for (; table.slots[i]; i = (i + 1) & mask) {
        const uint32_t id = table.slots[i] - 1;
        if (NameView(id) == name) return id;
    }
    // An id shares its 32 bits with flags, and in nodes with the type, so it must stay within
    // kNameMask.
    if (names_of_.size() >= kNameMask) throw std::bad_alloc();
    const uint32_t id = static_cast<uint32_t>(names_of_.size());
    names_of_.push_back(NameEntry{Store(name), static_cast<uint32_t>(name.size())});
    // Slot i is the free one where the probe ended. It is still right here because the table is
    // widened only afterwards.
    table.slots[i] = id + 1;
    // With 64 slots, the 33rd name makes 66 > 64 and the table goes to 128.
    if (++table.used * 2 > table.slots.size()) {
        std::vector<uint32_t> slots(table.slots.size() * 2, 0);
        const size_t wider = slots.size() - 1;
        // The entries are known to differ, so each just takes the first free slot from its hash in
        // the wider table, with no comparing.
        for (uint32_t entry : table.slots) {
            if (!entry) continue;
            size_t j = HashOf(NameView(entry - 1)) & wider;
            while (slots[j]) j = (j + 1) & wider;
            slots[j] = entry;
        }
        table.slots.swap(slots);
    }
    return id;
}

} // namespace xml_detail

using xml_detail::NodeRecord;
using xml_detail::Tree;

namespace {

// Names are short and most differ early: a plain loop beats a call to strcmp.
bool Named(const char* a, const char* b) {
    // Only equal bytes are stepped over and the loop ends at a common terminator, so neither
    // string is read past its end.
    for (; *a == *b; ++a, ++b) {
        if (*a == '\0') return true;
    }
    return false;
}

} // namespace

// Makes the handle's record writable. If it is shared, the owner gets its own list and the handle
// moves to the matching copy. When another handle has already separated the list, OwnAttributes
// does nothing and CopyOf still finds the copy. False means the owner's list no longer has this
// attribute, and the handle becomes null.
bool Attribute::Own() {
    if (!(tree_->AttributeAt(index_).name & xml_detail::kSharedAttribute)) return true;
    tree_->OwnAttributes(owner_);
    index_ = tree_->CopyOf(owner_, index_);
    head_ = tree_->NodeAt(owner_).content;
    return index_ != 0;
}

bool Attribute::set_value(std::string_view value) {
    if (!index_) return false;
    // Stored first, so if this throws the attribute list is still as it was.
    const uint32_t handle = tree_->Store(value);
    if (!Own()) return false;
    // Looked up after Own, which can change index_ and move the array.
    tree_->AttributeAt(index_).value = handle;
    return true;
}

bool Attribute::set_name(std::string_view name) {
    if (!index_) return false;
    const uint32_t id = tree_->Intern(name);
    if (!Own()) return false;
    // The plain id can replace the whole field, since after Own the record has no shared mark to
    // keep.
    tree_->AttributeAt(index_).name = id;
    return true;
}

// The first child's prev_sibling holds the last child, so no walk is needed. An only child points
// at itself.
Node Node::last_child() const {
    if (!index_) return {};
    const uint32_t first = Record().first_child;
    return At(first ? tree_->NodeAt(first).prev_sibling : 0);
}

Node Node::previous_sibling() const {
    if (!index_) return {};
    const uint32_t prev = Record().prev_sibling;
    // A first child's link points at the last one, whose next is null.
    return prev && tree_->NodeAt(prev).next_sibling ? Node(tree_, prev) : Node();
}

Node Node::next_sibling(const char* name) const {
    for (Node n = next_sibling(); n; n = n.next_sibling()) {
        if (Named(n.name(), name)) return n;
    }
    return {};
}

Node Node::previous_sibling(const char* name) const {
    for (Node n = previous_sibling(); n; n = n.previous_sibling()) {
        if (Named(n.name(), name)) return n;
    }
    return {};
}

Node Node::child(const char* name) const {
    for (Node n = first_child(); n; n = n.next_sibling()) {
        if (Named(n.name(), name)) return n;
    }
    return {};
}

Attribute Node::attribute(const char* name) const {
    if (!index_ || !HoldsAttributes()) return {};
    const uint32_t head = Record().content;
    for (uint32_t a = head; a; a = tree_->AttributeAt(a).next) {
        // Names in a shared list carry the shared mark, which must be masked off to get the id.
        if (Named(tree_->NameText(tree_->AttributeAt(a).name & xml_detail::kNameMask), name)) return Attribute(tree_, a, index_, head);
    }
    return {};
}

bool Node::set_name(std::string_view name) {
    const NodeType t = type();
    if (t != NodeType::element && t != NodeType::pi && t != NodeType::declaration) return false;
    const uint32_t id = tree_->Intern(name);
    // Replaces only the name bits; the type and the mark for shared attributes must survive.
    Record().kind_and_name = (Record().kind_and_name & ~xml_detail::kNameMask) | id;
    return true;
}

bool Node::set_value(std::string_view value) {
    if (!index_ || !HoldsValue()) return false;
    const uint32_t handle = tree_->Store(value);
    Record().content = handle;
    return true;
}

// Walks to the end of the list, so appending takes time in proportion to the attributes already
// there. The list is made the element's own first, or the new record would show up in each element
// sharing it.
Attribute Node::AppendRecord(uint32_t name, uint32_t value) {
    tree_->OwnAttributes(index_);
    const uint32_t fresh = tree_->NewAttribute(name, value);
    uint32_t* link = &Record().content;  // taken after the array may have moved
    while (*link) link = &tree_->AttributeAt(*link).next;
    *link = fresh;
    return Attribute(tree_, fresh, index_, Record().content);
}

Attribute Node::append_attribute(const char* name) {
    if (!index_ || !HoldsAttributes()) return {};
    return AppendRecord(tree_->Intern(name), 0);
}

Attribute Node::prepend_attribute(const char* name) {
    if (!index_ || !HoldsAttributes()) return {};
    const uint32_t id = tree_->Intern(name);
    // Must come before the linking below, so that the fresh record leads into the element's own
    // list and not into a shared one.
    tree_->OwnAttributes(index_);
    const uint32_t fresh = tree_->NewAttribute(id, 0);
    tree_->AttributeAt(fresh).next = Record().content;
    Record().content = fresh;
    return Attribute(tree_, fresh, index_, fresh);
}

Attribute Node::append_copy(Attribute source) {
    if (!source || !index_ || !HoldsAttributes()) return {};
    if (source.tree_ == tree_) {
        // Taken by value, because AppendRecord may move the array the source record lies in.
        // Within one tree the name id and text handle can be reused as they are.
        const xml_detail::AttributeRecord copied = source.Record();
        return AppendRecord(copied.name & xml_detail::kNameMask, copied.value);
    }
    return AppendRecord(tree_->Intern(source.name()), tree_->Store(source.value()));
}

// Declarations and doctypes are accepted directly under the document only, and nothing but a
// document or an element takes children. How many of a kind are present is not checked.
bool Node::CanHold(NodeType child) const {
    const NodeType t = type();
    if (t != NodeType::document && t != NodeType::element) return false;
    if (child == NodeType::null || child == NodeType::document) return false;
    if ((child == NodeType::declaration || child == NodeType::doctype) && t != NodeType::document) return false;
    return true;
}

// Links an unlinked record before the given child, or last when before is 0; before must be a
// child of this node. Keeps two rules: the first child's prev_sibling is the last child, and the
// last child's next_sibling is 0. No record is allocated here, so the references stay valid.
Node Node::Insert(uint32_t fresh, uint32_t before) {
    NodeRecord& parent = Record();
    NodeRecord& f = tree_->NodeAt(fresh);
    f.parent = index_;
    if (before) {
        NodeRecord& b = tree_->NodeAt(before);
        // For a first child this is the last child, which the new first child takes over. With
        // children A and B, putting X before A gives X.prev = B, X.next = A and A.prev = X.
        const uint32_t prev = b.prev_sibling;
        if (parent.first_child == before) {
            parent.first_child = fresh;
        } else {
            tree_->NodeAt(prev).next_sibling = fresh;
        }
        f.prev_sibling = prev;
        f.next_sibling = before;
        b.prev_sibling = fresh;
    } else if (parent.first_child) {
        NodeRecord& first = tree_->NodeAt(parent.first_child);
        const uint32_t last = first.prev_sibling;
        tree_->NodeAt(last).next_sibling = fresh;
        f.prev_sibling = last;
        f.next_sibling = 0;
        first.prev_sibling = fresh;
    } else {
        parent.first_child = fresh;
        f.prev_sibling = fresh;
        f.next_sibling = 0;
    }
    return Node(tree_, fresh);
}

// Undoes Insert and keeps its two rules; the node's own children stay attached. Removing A from A
// and B sets B.prev to A's old prev, which is B itself, as an only child needs.
void Node::Unlink(uint32_t node) {
    NodeRecord& r = tree_->NodeAt(node);
    NodeRecord& parent = tree_->NodeAt(r.parent);
    const uint32_t next = r.next_sibling, prev = r.prev_sibling;
    if (next) {
        tree_->NodeAt(next).prev_sibling = prev;
    } else {
        tree_->NodeAt(parent.first_child).prev_sibling = prev;  // the new last child
    }
    if (parent.first_child == node) {
        parent.first_child = next;
    } else {
        tree_->NodeAt(prev).next_sibling = next;
    }
    r.parent = r.prev_sibling = r.next_sibling = 0;
}

Node Node::InsertNew(NodeType type, const char* name, Node anchor, bool after) {
    if (!index_ || !CanHold(type)) return {};
    // A given anchor must be a child of this node, since Insert relies on it. An empty anchor
    // means append, which also serves prepending to a node without children.
    if (anchor && (anchor.tree_ != tree_ || anchor.parent() != *this)) return {};
    const uint32_t name_id = name ? tree_->Intern(name) : 0;
    const uint32_t fresh = tree_->NewNode(type, name_id);
    if (type == NodeType::declaration && !name) tree_->NodeAt(fresh).kind_and_name |= tree_->Intern("xml");
    uint32_t before = 0;
    // After the last child, next_sibling is 0, which Insert takes as append.
    if (anchor) before = after ? anchor.Record().next_sibling : anchor.index_;
    return Insert(fresh, before);
}

Node Node::append_child(NodeType type) { return InsertNew(type, nullptr, {}, false); }
Node Node::append_child(const char* name) { return InsertNew(NodeType::element, name, {}, false); }
Node Node::prepend_child(NodeType type) { return InsertNew(type, nullptr, first_child(), false); }
Node Node::prepend_child(const char* name) { return InsertNew(NodeType::element, name, first_child(), false); }
// An empty anchor is refused in these four, because InsertNew would take it as a request to
// append.
Node Node::insert_child_before(NodeType type, Node anchor) { return anchor ? InsertNew(type, nullptr, anchor, false) : Node(); }
Node Node::insert_child_before(const char* name, Node anchor) { return anchor ? InsertNew(NodeType::element, name, anchor, false) : Node(); }
Node Node::insert_child_after(NodeType type, Node anchor) { return anchor ? InsertNew(type, nullptr, anchor, true) : Node(); }
Node Node::insert_child_after(const char* name, Node anchor) { return anchor ? InsertNew(NodeType::element, name, anchor, true) : Node(); }

namespace {

// Copies one node's own content (type, name, attributes, value) between trees or within one.
class NodeCopier {
public:
    NodeCopier(Tree& from, Tree& to) : from_(from), to_(to), same_(&from == &to) {}

    uint32_t Copy(uint32_t source) {
        // A value, not a reference: when both trees are one, NewNode may move the array it comes
        // from.
        const NodeRecord s = from_.NodeAt(source);
        const NodeType type = static_cast<NodeType>(s.kind_and_name >> xml_detail::kKindShift);
        const uint32_t fresh = to_.NewNode(type, Name(s.kind_and_name & xml_detail::kNameMask));
        if ((type == NodeType::element || type == NodeType::declaration) && same_) {
            if (s.content) {
                // Marks both sides as sharing instead of copying the list. Whichever element is
                // edited first gets its own records, and the other keeps reading the old ones.
                to_.ShareAttributes(source);
                NodeRecord& copy = to_.NodeAt(fresh);
                copy.kind_and_name |= xml_detail::kSharesAttributes;
                copy.content = s.content;
            }
        } else if (type == NodeType::element || type == NodeType::declaration) {
            // Linked by index: adding an attribute may move the attribute array.
            uint32_t last = 0;
            for (uint32_t a = s.content; a; a = from_.AttributeAt(a).next) {
                const xml_detail::AttributeRecord attribute = from_.AttributeAt(a);
                const uint32_t copied = to_.NewAttribute(Name(attribute.name & xml_detail::kNameMask), Value(attribute.value));
                (last ? to_.AttributeAt(last).next : to_.NodeAt(fresh).content) = copied;
                last = copied;
            }
        } else if (type != NodeType::document) {
            const uint32_t value = Value(s.content);
            to_.NodeAt(fresh).content = value;
        }
        return fresh;
    }

private:
    uint32_t Name(uint32_t name) {
        if (same_ || name == 0) return name;
        // Maps the source's name ids to this tree's, so each name is interned once per copier. 0
        // can mean not mapped yet, because a name that isn't empty never gets id 0.
        if (names_.empty()) names_.assign(from_.NameCount(), 0);
        uint32_t& mapped = names_[name];
        if (!mapped) mapped = to_.Intern(from_.NameText(name));
        return mapped;
    }
    // Within one tree both nodes can use the same text, since set_value stores new text and never
    // writes over the old.
    uint32_t Value(uint32_t value) { return same_ || value == 0 ? value : to_.Store(from_.Text(value)); }

    Tree& from_;
    Tree& to_;
    const bool same_;
    std::vector<uint32_t> names_;
};

} // namespace

// Copies parent before children with two cursors: at in the source, and into, the copy that
// receives at's copy. For a(b(c), d), b goes into a', c into b', then the climb from c to b takes
// into back to a', where d goes.
Node Node::InsertCopy(Node source, uint32_t before) {
    if (!index_ || !source || !CanHold(source.type())) return {};
    Tree& from = *source.tree_;
    NodeCopier copier(from, *tree_);
    const uint32_t top = copier.Copy(source.index_);
    // Linked before the walk, so that a copy placed inside the source is met there and skipped at
    // its top; otherwise it would be copied into itself.
    Insert(top, before);
    // Walks the source by its links beside the copy; the copy itself, when it lies inside the
    // source, is skipped.
    uint32_t at = from.NodeAt(source.index_).first_child;
    uint32_t into = top;
    while (at) {
        uint32_t descend = 0;
        if (!(&from == tree_ && at == top)) {
            const uint32_t copied = copier.Copy(at);
            Node(tree_, into).Insert(copied, 0);
            if (from.NodeAt(at).first_child) {
                into = copied;
                descend = from.NodeAt(at).first_child;
            }
        }
        if (descend) {
            at = descend;
            continue;
        }
        for (;;) {
            if (at == source.index_) return Node(tree_, top);
            if (const uint32_t next = from.NodeAt(at).next_sibling) {
                at = next;
                break;
            }
            at = from.NodeAt(at).parent;
            if (at == source.index_) return Node(tree_, top);
            into = tree_->NodeAt(into).parent;
        }
    }
    return Node(tree_, top);
}

Node Node::append_copy(Node source) { return InsertCopy(source, 0); }
Node Node::prepend_copy(Node source) { return index_ ? InsertCopy(source, Record().first_child) : Node(); }
Node Node::insert_copy_before(Node source, Node anchor) {
    return anchor && anchor.parent() == *this ? InsertCopy(source, anchor.index_) : Node();
}
Node Node::insert_copy_after(Node source, Node anchor) {
    return anchor && anchor.parent() == *this ? InsertCopy(source, anchor.Record().next_sibling) : Node();
}

// Relinks the existing records, so handles to the moved nodes stay valid. Works within one tree
// only, and the document node, having no parent, cannot be moved.
Node Node::InsertMoved(Node moved, uint32_t before) {
    if (!index_ || !moved || moved.tree_ != tree_ || !moved.parent() || !CanHold(moved.type())) return {};
    // A node moved into itself or its own descendant would form a cycle cut off from the document.
    for (Node a = *this; a; a = a.parent()) {
        if (a == moved) return {};
    }
    // Already in place, as when the first child is prepended. Going on would unlink the very node
    // that Insert is to use as its anchor.
    if (before == moved.index_) return moved;
    Unlink(moved.index_);
    return Insert(moved.index_, before);
}

Node Node::append_move(Node moved) { return InsertMoved(moved, 0); }
Node Node::prepend_move(Node moved) { return index_ ? InsertMoved(moved, Record().first_child) : Node(); }
Node Node::insert_move_before(Node moved, Node anchor) {
    return anchor && anchor.parent() == *this ? InsertMoved(moved, anchor.index_) : Node();
}
Node Node::insert_move_after(Node moved, Node anchor) {
    if (!anchor || anchor.parent() != *this) return {};
    if (anchor == moved) return moved;
    return InsertMoved(moved, anchor.Record().next_sibling);
}

// Unlinks first, while the sibling links are still there, then frees. Handles into the removed
// subtree must not be used afterwards, because NewNode gives their indices out again.
bool Node::remove_child(Node child) {
    if (!index_ || !child || child.tree_ != tree_ || child.Record().parent != index_) return false;
    Unlink(child.index_);
    tree_->FreeSubtree(child.index_);
    return true;
}

bool Node::remove_attribute(Attribute attribute) {
    if (!index_ || !attribute || attribute.tree_ != tree_ || attribute.owner_ != index_ || !HoldsAttributes()) return false;
    // Works on this function's copy of the handle, which moves to the element's own record, so the
    // shared list keeps its attribute for the others.
    if (!attribute.Own()) return false;
    for (uint32_t* link = &Record().content; *link; link = &tree_->AttributeAt(*link).next) {
        if (*link == attribute.index_) {
            *link = tree_->AttributeAt(attribute.index_).next;
            tree_->FreeAttribute(attribute.index_);
            return true;
        }
    }
    return false;
}

bool Node::remove_attribute(const char* name) { return remove_attribute(attribute(name)); }

XmlDocument::XmlDocument() : owned_(std::make_unique<Tree>()) {
    tree_ = owned_.get();
    index_ = kDocumentIndex;
}

// Starts with an empty tree of its own, so the swap leaves other with a tree too.
XmlDocument::XmlDocument(XmlDocument&& other) : XmlDocument() { *this = std::move(other); }

// Swaps the trees and then empties the one other received, which stays usable as an empty
// document. Node handles taken from other keep working, as the Tree object they point to just
// changes owner.
XmlDocument& XmlDocument::operator=(XmlDocument&& other) {
    if (this == &other) return *this;
    std::swap(owned_, other.owned_);
    tree_ = owned_.get();
    // Must precede the reset, which works through tree_ and would otherwise clear the content just
    // moved.
    other.tree_ = other.owned_.get();
    other.reset();
    return *this;
}

XmlDocument::~XmlDocument() = default;

Node XmlDocument::document_element() const {
    for (Node n = first_child(); n; n = n.next_sibling()) {
        if (n.type() == NodeType::element) return n;
    }
    return {};
}

// index_ stays right, because Reset creates the document node at the same index each time.
void XmlDocument::reset() { tree_->Clear(); }

// Copies the whole tree at once, so a node has the same index in the copy as here.
XmlDocument XmlDocument::Copy() const {
    XmlDocument copy;
    copy.owned_->CopyFrom(*tree_);
    return copy;
}

} // namespace engine
