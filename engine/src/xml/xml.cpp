/*
 * Walks, compares, edits, parses and writes XML trees through Node handles. The sibling walkers
 * step over anything that is not an element and return a null node when they run out. Parsing
 * empties the document first, hands the text to the readers of xml_reading.h and turns a failed
 * result into a message. Writing adjusts the declaration, then prints the top-level nodes in order
 * to a writer, which Serialize gathers into a string.
 */
#include "xml/xml.h"

#include "xml/xml_reading.h"

#include "messages/translation.h"

#include <algorithm>

namespace engine {

Node FirstElement(Node parent) {
    for (Node c = parent.first_child(); c; c = c.next_sibling()) {
        if (IsElement(c)) return c;
    }
    return {};
}

Node LastElement(Node parent) {
    for (Node c = parent.last_child(); c; c = c.previous_sibling()) {
        if (IsElement(c)) return c;
    }
    return {};
}

Node NextElement(Node n) {
    for (Node c = n.next_sibling(); c; c = c.next_sibling()) {
        if (IsElement(c)) return c;
    }
    return {};
}

namespace {

bool SameNode(Node a, Node b) {
    const NodeType type = a.type();
    if (type != b.type()) return false;
    // Text, comments and the like are their value alone; elements have names and attributes
    // and no value.
    if (type != NodeType::element && !SameName(a.value(), b.value())) return false;
    // For these types equal values settle it; the rest, elements and processing instructions among
    // them, must also agree in name and attributes.
    if (type == NodeType::pcdata || type == NodeType::cdata || type == NodeType::comment || type == NodeType::doctype) return true;
    return SameName(a.name(), b.name()) && SameAttributes(a, b);
}

} // namespace

bool SameAttributes(Node a, Node b) {
    Attribute x = a.first_attribute(), y = b.first_attribute();
    // Both lists are walked in step, so order counts: a="1" b="2" differs from b="2" a="1".
    for (; x && y; x = x.next_attribute(), y = y.next_attribute()) {
        if (!SameName(x.name(), y.name()) || !SameName(x.value(), y.value())) return false;
    }
    // The loop also ends when one list runs out first; the attributes left in the other make the
    // nodes differ.
    return !x && !y;
}

// Goes down to first children while both sides have them, then across to next siblings, then up.
// For <a><b/><c/></a> the pairs compared are a, b and c, and the climb from c back to a ends the
// walk.
bool SameTree(Node a, Node b) {
    Node x = a, y = b;
    for (;;) {
        if (!SameNode(x, y)) return false;
        Node x_child = x.first_child(), y_child = y.first_child();
        if (x_child && y_child) {
            x = x_child;
            y = y_child;
            continue;
        }
        if (x_child || y_child) return false;
        // Up to the nearest pair of next siblings; the two walks move in step.
        for (;;) {
            // Tested before siblings are looked at, so what follows a and b under their own
            // parents is not compared. Testing x is enough, as y has gone down and up the same
            // number of levels.
            if (x == a) return true;
            Node x_next = x.next_sibling(), y_next = y.next_sibling();
            if (x_next && y_next) {
                x = x_next;
                y = y_next;
                break;
            }
            if (x_next || y_next) return false;
            x = x.parent();
            y = y.parent();
        }
    }
}

Node PrevElement(Node n) {
    for (Node c = n.previous_sibling(); c; c = c.previous_sibling()) {
        if (IsElement(c)) return c;
    }
    return {};
}

Node Ancestor(Node n, const char* name) {
    for (Node a = n.parent(); a; a = a.parent()) {
        if (Is(a, name)) return a;
    }
    return {};
}

bool Contains(Node ancestor, Node n) {
    for (Node a = n; a; a = a.parent()) {
        if (a == ancestor) return true;
    }
    return false;
}

std::string_view PrefixOf(std::string_view qname) {
    size_t colon = qname.find(':');
    return colon == std::string_view::npos ? std::string_view{} : qname.substr(0, colon);
}

std::string_view LocalNameOf(std::string_view qname) {
    size_t colon = qname.find(':');
    return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

std::string TextOf(Node t) {
    std::string text;
    // Direct children alone are read: text inside a nested element is left out.
    for (Node c = t.first_child(); c; c = c.next_sibling()) {
        if (c.type() == NodeType::pcdata || c.type() == NodeType::cdata) text += c.value();
    }
    return text;
}

void SetText(Node t, std::string_view text) {
    while (Node c = t.first_child()) t.remove_child(c);
    // Empty text leaves the element with no children rather than with an empty text node.
    if (!text.empty()) t.append_child(NodeType::pcdata).set_value(text);
    bool needs_preserve = !text.empty() && (text.front() == ' ' || text.back() == ' ');
    // An xml:space already present is kept as it is, so the attribute is not added twice.
    if (needs_preserve && !t.attribute("xml:space")) t.append_attribute("xml:space") = "preserve";
}

std::vector<Node> ElementsIn(Node root) {
    std::vector<Node> all;
    // The list is complete before the caller acts on it, so changing the tree afterwards cannot
    // disturb the walk.
    ForEachElementIn(root, [&](Node n) { all.push_back(n); });
    return all;
}

void RemoveAll(const std::vector<Node>& nodes) {
    for (Node n : nodes) n.parent().remove_child(n);
}

Node InsertElement(Node parent, Node before, const char* name) {
    return before ? parent.insert_child_before(name, before) : parent.append_child(name);
}

namespace {

struct StringWriter : XmlWriter {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// A part read in another encoding is written as UTF-8, so its declaration must say so.
void DeclareUtf8(const XmlDocument& document) {
    // A Node is a handle into the tree, so this changes the document itself although it is passed
    // as const: encoding="UTF-16" reads "UTF-8" afterwards. A declaration that names no encoding
    // stays without one, which XML takes as UTF-8.
    Node declaration = document.first_child();
    if (declaration.type() == NodeType::declaration) {
        Attribute encoding = declaration.attribute("encoding");
        if (encoding && std::strcmp(encoding.value(), "UTF-8") != 0 && std::strcmp(encoding.value(), "utf-8") != 0) {
            encoding.set_value("UTF-8");
        }
    }
}

} // namespace

void SerializeTo(const XmlDocument& document, XmlWriter& writer) {
    // Has to come before the first print, since the declaration is among the nodes printed below.
    DeclareUtf8(document);
    // A document without a declaration is given the plainest one. Elements beside the root are
    // the engine's own scratch and are not written.
    bool declared = false;
    for (Node n = document.first_child(); n; n = n.next_sibling()) declared = declared || n.type() == NodeType::declaration;
    // 21 is the length of this string without its terminator.
    if (!declared) writer.write("<?xml version=\"1.0\"?>", 21);
    const Node root = document.document_element();
    for (Node n = document.first_child(); n; n = n.next_sibling()) {
        // Comments and processing instructions around the root pass this test and keep their
        // places.
        if (n == root || !IsElement(n)) n.print(writer);
    }
}

std::string Serialize(const XmlDocument& document) {
    StringWriter writer;
    SerializeTo(document, writer);
    return writer.out;
}

std::string SerializeNode(Node node) {
    StringWriter writer;
    node.print(writer);
    return writer.out;
}

namespace {

// `error` is written on failure alone; success leaves the caller's string untouched.
bool Described(const ParseResult& result, std::string& error) {
    if (result) return true;
    // TRANSLATORS: {1} is the XML parser's own (English) description of the fault.
    error = messages::Tr("{1} at offset {2}", result.description, result.offset);
    return false;
}

} // namespace

bool ParseXml(XmlDocument& document, std::string_view text, std::string& error) {
    // The readers append to what is already there, so old content would otherwise stay in front of
    // the new.
    document.reset();
    return Described(ParseInto(document, text), error);
}

bool ParseXmlReleasing(XmlDocument& document, std::string text, const std::function<std::string()>& again,
                       std::string& error) {
    document.reset();
    // A failed scan takes back its nodes but may have wiped stretches of `text`, so a fresh copy
    // is fetched before expat reads. `again` is therefore called at most once, and not at all when
    // the scan succeeds.
    if (ScanIntoReleasing(document, text)) return true;
    text = again();
    // Goes straight to expat rather than through ParseInto, which would scan the refused text a
    // second time.
    return Described(ReadWithExpat(document, text), error);
}

} // namespace engine
