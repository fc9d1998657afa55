#pragma once
// The engine's XML tree: nodes of 24 bytes and attributes of 12, linked by 32-bit indices into
// arrays their document owns, names interned once per document and values kept in the
// document's own text pages. Handles are small values; a handle to a removed node is stale.
// A copy within one document shares its elements' attribute lists with the source until either
// changes them; a change gives the changed element a list of its own.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NodeType : uint8_t { null, document, element, pcdata, cdata, comment, pi, declaration, doctype };

// Receives serialized text in pieces.
class XmlWriter {
public:
    virtual ~XmlWriter() = default;
    virtual void write(const void* data, size_t size) = 0;
};

namespace xml_detail {

inline constexpr uint32_t kKindShift = 28;
// Set on an element whose attribute list other elements may share.
inline constexpr uint32_t kSharesAttributes = uint32_t{1} << 27;
inline constexpr uint32_t kNameMask = kSharesAttributes - 1;
// Set on an attribute of a shared list: it is never changed or freed.
inline constexpr uint32_t kSharedAttribute = uint32_t{1} << 31;

struct NodeRecord {
    uint32_t kind_and_name;  // the type in the top four bits, the sharing mark, the interned name
    uint32_t parent;
    uint32_t first_child;
    uint32_t prev_sibling;  // the last sibling for a first child, so that the last child is at hand
    uint32_t next_sibling;
    uint32_t content;  // the first attribute of an element or declaration, the value of any other
};

struct AttributeRecord {
    uint32_t name;  // the interned name, with kSharedAttribute
    uint32_t value;
    uint32_t next;
};

// Storage of one document: node and attribute arrays with free lists, names, text pages.
class Tree {
public:
    Tree();
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    ~Tree();

    NodeRecord& NodeAt(uint32_t i) { return nodes_[i]; }
    AttributeRecord& AttributeAt(uint32_t i) { return attributes_[i]; }
    const char* Text(uint32_t handle) const { return pages_[handle >> kPageShift] + (handle & kPageMask); }
    const char* NameText(uint32_t name) const { return Text(names_of_[name].text); }
    std::string_view NameView(uint32_t name) const { return {NameText(name), names_of_[name].length}; }
    // The attribute in `element`'s list copied, when the element took a list of its own, from
    // `shared` (or from a copy of it); 0 when there is none.
    uint32_t CopyOf(uint32_t element, uint32_t shared) const;

    // Each throws std::bad_alloc when memory or the 32-bit index space runs out.
    uint32_t NewNode(NodeType type, uint32_t name);
    uint32_t NewAttribute(uint32_t name, uint32_t value);
    uint32_t Intern(std::string_view name);
    uint32_t Store(std::string_view text);  // 0, the empty text, for an empty view

    // Lets a copy of `element` take its attribute list as it is: marks the list shared.
    void ShareAttributes(uint32_t element);
    // Gives `element` a list of its own in place of a shared one; nothing for one already its own.
    void OwnAttributes(uint32_t element);

    // Frees a node and everything below it (but shared attribute lists); the node must already
    // be unlinked.
    void FreeSubtree(uint32_t node);
    void FreeAttribute(uint32_t attribute);

    // Drops every node but the document node, every name and every text.
    void Clear();
    // Becomes a copy of `source`, record for record, so that every index means the same node,
    // attribute, name and text in both; throws std::bad_alloc when memory runs out.
    void CopyFrom(const Tree& source);
    uint32_t NameCount() const { return static_cast<uint32_t>(names_of_.size()); }

private:
    static constexpr uint32_t kPageShift = 22;
    static constexpr uint32_t kPageBytes = uint32_t{1} << kPageShift;
    static constexpr uint32_t kPageMask = kPageBytes - 1;
    static constexpr size_t kMaxPages = size_t{1} << (32 - kPageShift);

    void Reset();
    char* Reserve(size_t bytes, uint32_t& handle);

    NodeRecord* nodes_ = nullptr;
    uint32_t node_count_ = 0, node_capacity_ = 0, free_nodes_ = 0;
    AttributeRecord* attributes_ = nullptr;
    uint32_t attribute_count_ = 0, attribute_capacity_ = 0, free_attributes_ = 0;

    std::vector<const char*> pages_;  // page i's first byte; a long text spans several
    struct Block {
        char* start;
        size_t bytes;
    };
    std::vector<Block> blocks_;  // what was allocated, to free
    void FreeBlocks();
    char* fill_ = nullptr;
    size_t room_ = 0;
    uint32_t fill_handle_ = 0;
    size_t next_block_ = 0;

    struct NameEntry {
        uint32_t text;
        uint32_t length;
    };
    std::vector<NameEntry> names_of_;  // by interned name
    // By attribute: the shared record an element's own copy was made from, 0 for any other;
    // empty until some element first takes a list of its own.
    std::vector<uint32_t> origins_;
    struct NameTable;
    std::unique_ptr<NameTable> names_;
};

} // namespace xml_detail

class Node;

struct ParseResult {
    bool ok;
    const char* description;  // the parser's own (English) words for the fault
    size_t offset;  // where it was found, in bytes
    explicit operator bool() const { return ok; }
};

// Parses XML text and appends the nodes it holds to `parent` (a document or an element); a
// document type stops the parse, its node left last in a document and a fault in an element.
// On a fault nothing is appended.
ParseResult ParseInto(Node parent, std::string_view text);

class Attribute {
public:
    Attribute() = default;

    explicit operator bool() const { return index_ != 0; }
    bool empty() const { return index_ == 0; }
    bool operator==(const Attribute&) const = default;

    // "" for a null attribute.
    const char* name() const { return index_ ? tree_->NameText(Record().name & xml_detail::kNameMask) : ""; }
    std::string_view name_view() const { return index_ ? tree_->NameView(Record().name & xml_detail::kNameMask) : std::string_view(); }
    const char* value() const { return index_ ? tree_->Text(Record().value) : ""; }
    // Null after the last.
    Attribute next_attribute() const {
        if (!index_) return {};
        const uint32_t at = Current();
        return Attribute(tree_, tree_->AttributeAt(at).next, owner_, at == index_ ? head_ : tree_->NodeAt(owner_).content);
    }

    // False for a null attribute.
    bool set_name(std::string_view name);
    bool set_value(std::string_view value);
    bool set_value(const char* value) { return set_value(std::string_view(value)); }
    bool set_value(const char* value, size_t size) { return set_value(std::string_view(value, size)); }
    bool set_value(std::integral auto number) { return set_value(std::string_view(std::to_string(number))); }
    Attribute& operator=(const char* value) { set_value(value); return *this; }
    Attribute& operator=(std::integral auto number) { set_value(number); return *this; }

private:
    friend class Node;
    Attribute(xml_detail::Tree* tree, uint32_t index, uint32_t owner, uint32_t head)
        : tree_(index ? tree : nullptr), index_(index), owner_(index ? owner : 0), head_(index ? head : 0) {}
    // The record this handle stands for. One taken from a shared list whose element has since
    // had a list of its own stands for that list's copy of its record.
    uint32_t Current() const {
        const xml_detail::AttributeRecord& r = tree_->AttributeAt(index_);
        if (!(r.name & xml_detail::kSharedAttribute) || tree_->NodeAt(owner_).content == head_) return index_;
        return tree_->CopyOf(owner_, index_);
    }
    xml_detail::AttributeRecord& Record() const { return tree_->AttributeAt(Current()); }
    // Makes the record one of the owner's own list, for a change; false when it is gone.
    bool Own();

    xml_detail::Tree* tree_ = nullptr;
    uint32_t index_ = 0;
    uint32_t owner_ = 0;  // the element the handle was taken from
    uint32_t head_ = 0;  // that element's first attribute when the handle was taken
};

template <typename Item, typename Step>
class SiblingRange {
public:
    class iterator {
    public:
        explicit iterator(Item at, Step step) : at_(at), step_(step) {}
        Item operator*() const { return at_; }
        iterator& operator++() { at_ = step_(at_); return *this; }
        bool operator==(const iterator& other) const { return at_ == other.at_; }
    private:
        Item at_;
        Step step_;
    };
    SiblingRange(Item first, Step step) : first_(first), step_(step) {}
    iterator begin() const { return iterator(first_, step_); }
    iterator end() const { return iterator(Item(), step_); }
private:
    Item first_;
    Step step_;
};

class Node {
public:
    Node() = default;

    explicit operator bool() const { return index_ != 0; }
    bool empty() const { return index_ == 0; }
    bool operator==(const Node&) const = default;

    NodeType type() const { return index_ ? static_cast<NodeType>(Record().kind_and_name >> xml_detail::kKindShift) : NodeType::null; }
    // The element's or processing instruction's name; "" for other nodes and a null one.
    const char* name() const { return index_ ? tree_->NameText(Record().kind_and_name & xml_detail::kNameMask) : ""; }
    std::string_view name_view() const { return index_ ? tree_->NameView(Record().kind_and_name & xml_detail::kNameMask) : std::string_view(); }
    // The text of a text, comment, processing instruction or doctype node; "" for others.
    const char* value() const { return index_ && HoldsValue() ? tree_->Text(Record().content) : ""; }

    // Each is null where there is no such node.
    Node parent() const { return At(index_ ? Record().parent : 0); }
    Node first_child() const { return At(index_ ? Record().first_child : 0); }
    Node last_child() const;
    Node next_sibling() const { return At(index_ ? Record().next_sibling : 0); }
    Node previous_sibling() const;
    Node next_sibling(const char* name) const;
    Node previous_sibling(const char* name) const;
    Node child(const char* name) const;
    Attribute attribute(const char* name) const;
    Attribute first_attribute() const {
        return index_ && HoldsAttributes() ? Attribute(tree_, Record().content, index_, Record().content) : Attribute();
    }
    // The topmost node, the document.
    Node root() const { return index_ ? Node(tree_, kDocumentIndex) : Node(); }

    // Children and attributes in order, for range-for; children(name) only those so named.
    auto children() const { return SiblingRange(first_child(), [](Node n) { return n.next_sibling(); }); }
    auto children(const char* name) const {
        return SiblingRange(child(name), [name](Node n) { return n.next_sibling(name); });
    }
    auto attributes() const { return SiblingRange(first_attribute(), [](Attribute a) { return a.next_attribute(); }); }
    // Calls visit(name, value) for each attribute in order, without handles; none for a node
    // that holds no attributes.
    template <typename Visit>
    void visit_attributes(Visit visit) const {
        if (!index_ || !HoldsAttributes()) return;
        for (uint32_t a = Record().content; a;) {
            const xml_detail::AttributeRecord& r = tree_->AttributeAt(a);
            visit(tree_->NameView(r.name & xml_detail::kNameMask), tree_->Text(r.value));
            a = r.next;
        }
    }

    // Renaming and revaluing fail (false) where the node has no name or value.
    bool set_name(std::string_view name);
    bool set_value(std::string_view value);
    bool set_value(const char* value) { return set_value(std::string_view(value)); }
    bool set_value(const char* value, size_t size) { return set_value(std::string_view(value, size)); }

    // Adding fails (null) on a node that cannot hold one; `anchor` must be this node's child.
    Attribute append_attribute(const char* name);
    Attribute prepend_attribute(const char* name);
    Attribute append_copy(Attribute source);
    Node append_child(NodeType type = NodeType::element);
    Node append_child(const char* name);
    Node prepend_child(NodeType type = NodeType::element);
    Node prepend_child(const char* name);
    Node insert_child_before(NodeType type, Node anchor);
    Node insert_child_before(const char* name, Node anchor);
    Node insert_child_after(NodeType type, Node anchor);
    Node insert_child_after(const char* name, Node anchor);

    // Copies of a subtree from this or any other document; a copy into the source's own
    // subtree copies what the source held before.
    Node append_copy(Node source);
    Node prepend_copy(Node source);
    Node insert_copy_before(Node source, Node anchor);
    Node insert_copy_after(Node source, Node anchor);

    // Moves within one document; null when the node is not in this document or would be
    // moved into itself.
    Node append_move(Node moved);
    Node prepend_move(Node moved);
    Node insert_move_before(Node moved, Node anchor);
    Node insert_move_after(Node moved, Node anchor);

    // False when there is no such child or attribute.
    bool remove_child(Node child);
    bool remove_attribute(Attribute attribute);
    bool remove_attribute(const char* name);

    // The node and what it holds, serialized unformatted to `writer`.
    void print(XmlWriter& writer) const;

    // For hashing: unique among the live nodes of one document.
    uint32_t index() const { return index_; }

protected:
    friend class Attribute;
    friend struct NodeHash;
    friend class XmlDocument;
    friend class XmlReader;
    friend class XmlScanner;
    static constexpr uint32_t kDocumentIndex = 1;

    Node(xml_detail::Tree* tree, uint32_t index) : tree_(tree), index_(index) {}
    Node At(uint32_t index) const { return index ? Node(tree_, index) : Node(); }
    xml_detail::NodeRecord& Record() const { return tree_->NodeAt(index_); }
    bool HoldsValue() const {
        const NodeType t = type();
        return t != NodeType::element && t != NodeType::declaration && t != NodeType::document;
    }
    bool HoldsAttributes() const { const NodeType t = type(); return t == NodeType::element || t == NodeType::declaration; }
    bool CanHold(NodeType child) const;
    Attribute AppendRecord(uint32_t name, uint32_t value);  // links a new attribute last
    Node Insert(uint32_t fresh, uint32_t before);  // links a detached node before `before`, or last
    Node InsertNew(NodeType type, const char* name, Node anchor, bool after);
    Node InsertCopy(Node source, uint32_t before);
    Node InsertMoved(Node moved, uint32_t before);
    void Unlink(uint32_t node);

    xml_detail::Tree* tree_ = nullptr;
    uint32_t index_ = 0;
};

struct NodeHash {
    size_t operator()(const Node& n) const { return std::hash<uint64_t>()(uint64_t(uintptr_t(n.tree_)) ^ (uint64_t(n.index_) << 3)); }
};

// A document: the root of a tree that owns all its nodes. Moving keeps handles valid.
class XmlDocument : public Node {
public:
    XmlDocument();
    // A moved-from document is empty.
    XmlDocument(XmlDocument&& other);
    XmlDocument& operator=(XmlDocument&& other);
    ~XmlDocument();

    // The first element child; null when there is none.
    Node document_element() const;
    // Drops everything the document holds.
    void reset();
    // A document of its own holding what this one holds, each node at the same index, so that
    // a handle into this one names the same node in the copy (CopyOf); bad_alloc when memory
    // runs out.
    XmlDocument Copy() const;
    // The node of this document at the index `node` has in the document it was copied from.
    Node CopyOf(Node node) const { return node ? Node(tree_, node.index_) : Node(); }

private:
    std::unique_ptr<xml_detail::Tree> owned_;
};


} // namespace engine

template <>
struct std::hash<engine::Node> : engine::NodeHash {};
