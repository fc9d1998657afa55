// The engine's XML tree over any bytes: what parses must be written as well-formed XML that
// reads back as the same tree, once line ends have settled (a carriage return in text is
// written raw and read back as a line feed); a copy of the root, from another document or within
// one, is written as the root is; a copy sharing the root's attribute lists is edited as a copy
// in another document is, the root left as it was, and removing that copy leaves the document as
// it was; a copy of the whole document writes as it does and is edited apart from it. The scanner
// that reads Word's form of XML directly either declines, leaving nothing behind, or builds the
// tree expat builds from the same bytes.
#include "fuzz/harnesses.h"
#include "fuzz/scratch_folder.h"

#include "xml/xml.h"
#include "xml/xml_reading.h"

#include <string>
#include <string_view>

namespace fuzzing::xml_tree {

namespace {

std::string Reparsed(const std::string& text, const char* round)
{
    engine::XmlDocument document;
    std::string error;
    if (!engine::ParseXml(document, text, error))
        Fault(round, error.c_str());
    return engine::Serialize(document);
}

void CheckScanner(std::string_view text)
{
    engine::XmlDocument scanned, read;
    const bool scanner_read = engine::ScanInto(scanned, text);
    if (!scanner_read) {
        if (scanned.first_child())
            Fault("xml_tree", "the scanner declined but left nodes behind");
        return;
    }
    if (!engine::ReadWithExpat(read, text))
        Fault("xml_tree", "the scanner read what expat refuses");
    if (!engine::SameTree(scanned, read))
        Fault("xml_tree", "the scanner built another tree than expat");
}

// Every element renames each attribute while walking them, changes its first through a handle
// taken before, and gains one.
void EditAttributes(engine::Node top)
{
    for (engine::Node n = top; n;) {
        if (n.type() == engine::NodeType::element) {
            engine::Attribute first = n.first_attribute();
            for (engine::Attribute a : n.attributes())
                a.set_name(("p-" + std::string(a.name())).c_str());
            if (first)
                first.set_value("changed");
            n.append_attribute("added") = "1";
        }
        if (engine::Node child = n.first_child()) {
            n = child;
            continue;
        }
        while (n != top && !n.next_sibling())
            n = n.parent();
        n = n == top ? engine::Node() : n.next_sibling();
    }
}

} // namespace

void FuzzOne(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckScanner(text);
    engine::XmlDocument document;
    std::string error;
    if (!engine::ParseXml(document, text, error))
        return;
    const std::string written = engine::Serialize(document);
    const std::string second = Reparsed(written, "what the tree wrote does not parse");
    if (Reparsed(second, "the second writing does not parse") != second)
        Fault("xml_tree", "a tree read back from its own writing writes differently");

    // A copy of the whole document writes as the document, and edits of it stay its own.
    {
        engine::XmlDocument copy = document.Copy();
        if (engine::Serialize(copy) != written)
            Fault("xml_tree", "a copy of the document writes differently");
        if (engine::Node copied_root = copy.document_element()) {
            EditAttributes(copied_root);
            if (engine::Serialize(document) != written)
                Fault("xml_tree", "editing a copy of the document changes the document");
        }
    }

    engine::Node root = document.document_element();
    if (!root)
        return;
    const std::string root_text = engine::SerializeNode(root);
    engine::XmlDocument other;
    if (engine::SerializeNode(other.append_copy(root)) != root_text)
        Fault("xml_tree", "a copy into another document writes differently");
    const engine::Node inside = root.append_copy(root);
    if (engine::SerializeNode(inside) != root_text)
        Fault("xml_tree", "a copy of the root into itself writes differently from the root before");
    // The copy inside shares its attribute lists with the root, the one in the other document
    // does not: edited alike, they must stay alike.
    EditAttributes(inside);
    EditAttributes(other.document_element());
    if (engine::SerializeNode(inside) != engine::SerializeNode(other.document_element()))
        Fault("xml_tree", "a copy sharing its attributes is edited otherwise than a copy of its own");
    root.remove_child(inside);
    if (engine::Serialize(document) != written)
        Fault("xml_tree", "removing the copy does not give the document back");
}

} // namespace fuzzing::xml_tree
