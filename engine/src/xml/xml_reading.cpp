/*
 * Parses XML text into nodes under a given parent, trying the fast scanner first and falling back
 * to expat. For expat, a reader object turns callbacks into tree nodes: a start tag moves the
 * current position down, an end tag moves it up, and character data is collected until some other
 * event closes the run. If expat refuses the text, the children added so far are removed, so the
 * parent is left with those it had before.
 */
#include "xml/xml_reading.h"

#include <expat.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace engine {

// Builds nodes from expat's events, under the node the text is parsed into.
class XmlReader {
public:
    // `parent` must not be null, as its tree is dereferenced here; ReadWithExpat checks that
    // first.
    explicit XmlReader(Node parent) : tree_(*parent.tree_), current_(parent.index_) {}

    bool Parse(std::string_view text) {
        // Owned here so that the parser is freed on each way out, the throws below included.
        // parser_ merely borrows it and is not valid once Parse returns.
        std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
        if (!parser) throw std::bad_alloc();
        parser_ = parser.get();
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, StartElement, EndElement);
        XML_SetCharacterDataHandler(parser_, Characters);
        XML_SetCdataSectionHandler(parser_, StartCdata, EndCdata);
        XML_SetCommentHandler(parser_, Comment);
        XML_SetProcessingInstructionHandler(parser_, Instruction);
        XML_SetXmlDeclHandler(parser_, Declaration);
        XML_SetStartDoctypeDeclHandler(parser_, Doctype);
        // Fed in pieces through expat's own buffer: given the text whole, expat would first copy
        // all of it.
        constexpr size_t kPiece = size_t{1} << 20;
        XML_Status status = XML_STATUS_OK;
        // An empty text still goes round once, so expat gives the verdict on it and not the loop.
        do {
            const size_t size = text.size() < kPiece ? text.size() : kPiece;
            if (size > 0) {
                // A piece is at most 1 MiB, so the cast to int cannot overflow.
                void* buffer = XML_GetBuffer(parser_, static_cast<int>(size));
                if (!buffer) throw std::bad_alloc();
                std::memcpy(buffer, text.data(), size);
            }
            // Cut off before the call below, whose last argument tells expat whether this was the
            // final piece. A text of 2.5 MiB goes in as 1, 1 and 0.5 MiB, and the flag is set with
            // the third.
            text.remove_prefix(size);
            status = XML_ParseBuffer(parser_, static_cast<int>(size), text.empty());
        } while (status == XML_STATUS_OK && !text.empty());
        if (status == XML_STATUS_OK) return true;
        // Stopping the parser also ends in an error status; this flag tells that stop from a fault
        // in the markup.
        if (doctype_) {
            // A doctype stops the parse; its node, in a document, says why.
            if (doctype_kept_) return true;
            error_ = "document type declaration inside an element";
            offset_ = static_cast<size_t>(XML_GetCurrentByteIndex(parser_));
            return false;
        }
        // Expat's error strings are static, so the pointer stays good after the parser is freed.
        error_ = XML_ErrorString(XML_GetErrorCode(parser_));
        offset_ = static_cast<size_t>(XML_GetCurrentByteIndex(parser_));
        return false;
    }

private:
    static XmlReader& Of(void* data) { return *static_cast<XmlReader*>(data); }

    // Puts a new node under current_ without moving there; StartElement makes that move itself.
    uint32_t Add(NodeType type, uint32_t name) {
        const uint32_t fresh = tree_.NewNode(type, name);
        Node(&tree_, current_).Insert(fresh, 0);
        return fresh;
    }

    // Expat may deliver one run of text in several calls, so "a&amp;b" is gathered in text_ and
    // stored as the single node "a&b". Handlers that add a node or leave an element call this
    // first, or the text would land after or outside its place.
    void FlushText() {
        if (text_.empty()) return;
        const uint32_t node = Add(NodeType::pcdata, 0);
        const uint32_t value = tree_.Store(text_);
        tree_.NodeAt(node).content = value;
        text_.clear();
    }

    static void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
        XmlReader& r = Of(data);
        r.FlushText();
        const uint32_t element = r.Add(NodeType::element, r.tree_.Intern(name));
        uint32_t last = 0;
        // Expat passes names and values in turn, ended by a null pointer: a[0] is a name and a[1]
        // its value.
        for (const XML_Char** a = attributes; *a; a += 2) {
            // The first attribute is linked from the element's content, each later one from the
            // `next` of the one before; `last` at 0 means none has been linked yet.
            const uint32_t fresh = r.tree_.NewAttribute(r.tree_.Intern(a[0]), r.tree_.Store(a[1]));
            (last ? r.tree_.AttributeAt(last).next : r.tree_.NodeAt(element).content) = fresh;
            last = fresh;
        }
        r.current_ = element;
    }

    static void XMLCALL EndElement(void* data, const XML_Char*) {
        XmlReader& r = Of(data);
        // Has to run before current_ moves up, or the x of <a>x</a> would be stored beside a
        // instead of in it.
        r.FlushText();
        r.current_ = r.tree_.NodeAt(r.current_).parent;
    }

    // `s` is not null-terminated, so the length must be used.
    static void XMLCALL Characters(void* data, const XML_Char* s, int length) {
        Of(data).text_.append(s, static_cast<size_t>(length));
    }

    // Closes the text before the section, so that text_ holds the section's own characters when
    // EndCdata stores them: a<![CDATA[b]]>c becomes three nodes.
    static void XMLCALL StartCdata(void* data) { Of(data).FlushText(); }

    static void XMLCALL EndCdata(void* data) {
        XmlReader& r = Of(data);
        // Added even when the section is empty, unlike plain text, which FlushText skips.
        const uint32_t node = r.Add(NodeType::cdata, 0);
        const uint32_t value = r.tree_.Store(r.text_);
        r.tree_.NodeAt(node).content = value;
        r.text_.clear();
    }

    static void XMLCALL Comment(void* data, const XML_Char* text) {
        XmlReader& r = Of(data);
        r.FlushText();
        const uint32_t node = r.Add(NodeType::comment, 0);
        const uint32_t value = r.tree_.Store(text);
        r.tree_.NodeAt(node).content = value;
    }

    static void XMLCALL Instruction(void* data, const XML_Char* target, const XML_Char* text) {
        XmlReader& r = Of(data);
        r.FlushText();
        const uint32_t node = r.Add(NodeType::pi, r.tree_.Intern(target));
        const uint32_t value = r.tree_.Store(text);
        r.tree_.NodeAt(node).content = value;
    }

    static void XMLCALL Declaration(void* data, const XML_Char* version, const XML_Char* encoding, int standalone) {
        XmlReader& r = Of(data);
        if (!version) return;  // an external entity's text declaration
        Node declaration = Node(&r.tree_, r.current_).append_child(NodeType::declaration);
        declaration.append_attribute("version").set_value(version);
        if (encoding) declaration.append_attribute("encoding").set_value(encoding);
        // Expat gives -1 when standalone is not named, 1 for yes and 0 for no.
        if (standalone != -1) declaration.append_attribute("standalone").set_value(standalone ? "yes" : "no");
    }

    // A document type may declare entities; the parse stops at it and the node is left to say so.
    static void XMLCALL Doctype(void* data, const XML_Char* name, const XML_Char*, const XML_Char*, int) {
        XmlReader& r = Of(data);
        r.FlushText();
        // Records whether the node took its value; Parse then reports success, so its caller must
        // look for a doctype node to learn that reading stopped early.
        r.doctype_kept_ = Node(&r.tree_, r.current_).append_child(NodeType::doctype).set_value(name);
        r.doctype_ = true;
        XML_StopParser(r.parser_, XML_FALSE);
    }

    xml_detail::Tree& tree_;
    // Index of the node that new nodes go under: the innermost open element, or the parent the
    // parse began with.
    uint32_t current_;
    XML_Parser parser_ = nullptr;
    std::string text_;
    bool doctype_ = false;
    bool doctype_kept_ = false;

public:
    const char* error_ = "";
    size_t offset_ = 0;
};

namespace {

bool CanParseInto(Node parent) {
    return parent && (parent.type() == NodeType::document || parent.type() == NodeType::element);
}

} // namespace

ParseResult ParseInto(Node parent, std::string_view text) {
    if (!CanParseInto(parent)) return {false, "no element to parse into", 0};
    // The common form is read directly; expat reads (or refuses) whatever the scanner leaves.
    if (ScanInto(parent, text)) return {true, "", 0};
    // A scan that fails leaves nothing appended, so expat starts from the same tree.
    return ReadWithExpat(parent, text);
}

ParseResult ReadWithExpat(Node parent, std::string_view text) {
    if (!CanParseInto(parent)) return {false, "no element to parse into", 0};
    // Noted before parsing, as it marks where the parent's earlier children end; null means it had
    // none, and then all are removed on failure.
    const Node before_last = parent.last_child();
    XmlReader reader(parent);
    if (reader.Parse(text)) return {true, "", 0};
    RemoveChildrenAfter(parent, before_last);
    return {false, reader.error_, reader.offset_};
}

void RemoveChildrenAfter(Node parent, Node before_last) {
    for (Node n = before_last ? before_last.next_sibling() : parent.first_child(); n;) {
        // Read before the removal, since a removed node can no longer lead to its sibling.
        const Node next = n.next_sibling();
        parent.remove_child(n);
        n = next;
    }
}

} // namespace engine
