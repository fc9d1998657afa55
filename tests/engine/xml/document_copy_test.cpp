// A whole document copied record for record: it writes as its source, its handles translate by
// index, and either can be edited, grown past its pages and freed without the other.
#include "xml/xml.h"
#include "xml/xml_tree.h"

#include <gtest/gtest.h>

#include <string>

using engine::Node;
using engine::XmlDocument;

namespace {

XmlDocument Parsed(const std::string& text) {
    XmlDocument document;
    std::string error;
    EXPECT_TRUE(engine::ParseXml(document, text, error)) << error;
    return document;
}

const std::string kText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<w:document xmlns:w=\"w\"><w:body><w:p w:a=\"1\" w:b=\"2\"><w:t>one</w:t></w:p><!--note--><w:p><w:t>two</w:t></w:p></w:body></w:document>";

TEST(DocumentCopy, WritesAsItsSourceAndTranslatesHandles) {
    XmlDocument source = Parsed(kText);
    // Records freed and shared before the copy: a removed node, a copy sharing attributes.
    Node body = source.document_element().child("w:body");
    body.remove_child(body.last_child());
    body.append_copy(body.first_child());
    const std::string written = engine::Serialize(source);

    const XmlDocument copy = source.Copy();
    EXPECT_EQ(engine::Serialize(copy), written);
    const Node copied_body = copy.CopyOf(body);
    EXPECT_EQ(copied_body, copy.document_element().child("w:body"));
    EXPECT_EQ(engine::SerializeNode(copied_body), engine::SerializeNode(body));
}

TEST(DocumentCopy, EditsOfEitherLeaveTheOtherAsItWas) {
    XmlDocument source = Parsed(kText);
    Node body = source.document_element().child("w:body");
    body.append_copy(body.first_child());
    const std::string written = engine::Serialize(source);
    XmlDocument copy = source.Copy();

    Node copied_body = copy.CopyOf(body);
    copied_body.first_child().first_attribute().set_value("changed");
    copied_body.last_child().append_child("w:t").append_child(engine::NodeType::pcdata).set_value(std::string(5 << 20, 'x').c_str());
    copied_body.remove_child(copied_body.first_child().next_sibling());
    EXPECT_EQ(engine::Serialize(source), written);

    const std::string copy_written = engine::Serialize(copy);
    body.first_child().append_attribute("w:c") = "3";
    body.append_child("w:p");
    EXPECT_EQ(engine::Serialize(copy), copy_written);
    source.reset();
    EXPECT_EQ(engine::Serialize(copy), copy_written);
    EXPECT_NE(copy_written.find(std::string(5 << 20, 'x')), std::string::npos);
}

} // namespace
