#pragma once
// Helpers over the XML tree: element names, walking and comparing subtrees, text, and parsing
// and writing whole parts.
#include "xml/xml_tree.h"

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr const char* kRelationshipsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* kStrictRelationshipsNs = "http://purl.oclc.org/ooxml/officeDocument/relationships";

inline bool IsElement(Node n) { return n.type() == NodeType::element; }
// Names are short and most comparisons fail within the first few characters: compared inline.
inline bool SameName(const char* a, const char* b) {
    for (; *a == *b; ++a, ++b) {
        if (*a == '\0') return true;
    }
    return false;
}
inline bool Is(Node n, const char* name) { return IsElement(n) && SameName(n.name(), name); }

// Whether two nodes carry the same attributes, names and values, in the same order.
bool SameAttributes(Node a, Node b);
// Whether two subtrees hold the same nodes in the same order: types, names, values and
// attributes (names and values, in order). Iterative, so any depth is walked.
bool SameTree(Node a, Node b);

// Element children only: whitespace text between elements is skipped; null when there is none.
Node FirstElement(Node parent);
Node LastElement(Node parent);
Node NextElement(Node n);
Node PrevElement(Node n);
// Nearest ancestor (the node itself excluded) with that name; null when there is none.
Node Ancestor(Node n, const char* name);
// True when `ancestor` is n or one of its ancestors.
bool Contains(Node ancestor, Node n);

// The part of a qualified name before ':' (empty without one), and the part after it.
std::string_view PrefixOf(std::string_view qname);
std::string_view LocalNameOf(std::string_view qname);

// The text a w:t holds (all its text children); empty for an empty element.
std::string TextOf(Node t);
// Replaces a w:t's text, marking it xml:space="preserve" when it starts or ends with a space.
void SetText(Node t, std::string_view text);

// Visits every element below root in document order, root itself excluded; iterative, so
// nesting depth costs no stack.
template <typename Visit>
void ForEachElementIn(Node root, Visit&& visit) {
    std::vector<Node> stack;
    for (Node c = LastElement(root); c; c = PrevElement(c)) stack.push_back(c);
    while (!stack.empty()) {
        Node n = stack.back();
        stack.pop_back();
        visit(n);
        for (Node c = LastElement(n); c; c = PrevElement(c)) stack.push_back(c);
    }
}

// Every element below root in document order; empty when there is none.
std::vector<Node> ElementsIn(Node root);
// Removes each node from its parent.
void RemoveAll(const std::vector<Node>& nodes);

// Inserts an element before `before`, or appends it to parent when `before` is null.
Node InsertElement(Node parent, Node before, const char* name);

// Serializes a document unformatted, UTF-8, keeping its declaration; elements beside the root
// element (the engine's scratch) are left out.
std::string Serialize(const XmlDocument& document);
// A node and what it holds, serialized unformatted; empty for a null node.
std::string SerializeNode(Node node);
// Serialize's text handed to `writer` in pieces, never whole.
void SerializeTo(const XmlDocument& document, XmlWriter& writer);
// Parses XML text into an emptied document; returns false and fills `error` when it is not
// well-formed.
bool ParseXml(XmlDocument& document, std::string_view text, std::string& error);
// ParseXml for text that can be had again: the scanner gives the pages of `text` it has read
// back as it goes (ScanIntoReleasing), and expat, should the text need it, reads `again()`.
bool ParseXmlReleasing(XmlDocument& document, std::string text, const std::function<std::string()>& again,
                       std::string& error);

} // namespace engine
