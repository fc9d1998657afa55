// The engine's own XML tree: it must write what pugixml wrote before it (pugixml is the oracle
// here), keep its sibling links right through every edit, reuse freed records, hold texts longer
// than a page, and leave a parent untouched by a parse that fails.
#include "engine/engine_test_util.h"
#include "xml/xml.h"
#include "xml/xml_tree.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using engine::Attribute;
using engine::Node;
using engine::NodeType;
using engine::XmlDocument;

namespace engine {
// Failures name the node rather than dump its bytes.
void PrintTo(const Node& n, std::ostream* os) { *os << "node " << n.index() << " <" << n.name() << ">"; }
} // namespace engine

namespace {

namespace fs = std::filesystem;

// Collects what pugixml saves into one string. The writer may be called several times for one
// document, so each piece is appended.
struct PugiString : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

std::string PugiWrites(const pugi::xml_document& document) {
    PugiString writer;
    // An empty indent and format_raw keep pugixml from adding line breaks or indentation, which
    // makes a byte for byte comparison possible. A default declaration is still written when the
    // document has none, as Serialize does.
    document.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.out;
}

// What pugixml wrote for a part: read as the engine used to read parts, saved unformatted.
std::string PugiRewrites(const std::string& xml) {
    pugi::xml_document document;
    // parse_full keeps comments, processing instructions, the declaration and the doctype;
    // parse_ws_pcdata adds texts made of whitespace alone. Without the second flag pugixml would
    // drop the spaces between elements that the engine keeps.
    const pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size(), pugi::parse_full | pugi::parse_ws_pcdata);
    EXPECT_TRUE(result) << result.description() << "\n" << xml.substr(0, 200);
    return PugiWrites(document);
}

std::string EngineRewrites(const std::string& xml) {
    XmlDocument document;
    std::string error;
    // A failed parse is reported with the first 200 bytes of the input, since a part can be very
    // long.
    EXPECT_TRUE(engine::ParseXml(document, xml, error)) << error << "\n" << xml.substr(0, 200);
    return engine::Serialize(document);
}

// The children's names in order, walked forward; the backward walk (last child, previous
// siblings) and every child's parent link must agree with it.
std::string Order(Node parent) {
    // Texts and comments have an empty name and so leave no mark in the result, though their
    // parent links are checked as well.
    std::string forward, backward;
    for (Node c = parent.first_child(); c; c = c.next_sibling()) {
        forward += c.name();
        EXPECT_EQ(c.parent(), parent) << c.name();
    }
    // Each name is put in front of those found before it, so the backward walk also ends up in
    // document order and can be compared directly.
    for (Node c = parent.last_child(); c; c = c.previous_sibling()) backward.insert(0, c.name());
    EXPECT_EQ(forward, backward);
    return forward;
}

// An element under `parent` with one-letter children named by `names`.
Node WithChildren(Node parent, const char* name, std::string_view names) {
    // Each letter becomes a temporary string that is gone at the end of the statement, so the tree
    // has to keep its own copy of the name.
    Node n = parent.append_child(name);
    for (char c : names) n.append_child(std::string(1, c).c_str());
    return n;
}

// Gives the first child of that name, or a null node when there is none; the removal test relies
// on the null node.
Node Child(Node parent, char name) { return parent.child(std::string(1, name).c_str()); }

std::string AttributeList(Node n) {
    std::string list;
    // Writes each attribute as name=value; in list order, so two attributes a and b give
    // "a=1;b=2;" and an empty list gives "".
    for (Attribute a = n.first_attribute(); a; a = a.next_attribute()) list += std::string(a.name()) + "=" + a.value() + ";";
    return list;
}

// Equal texts, or where they part, without printing megabytes.
testing::AssertionResult SameText(const std::string& mine, const std::string& theirs) {
    if (mine == theirs) return testing::AssertionSuccess();
    // The search stops at the end of the shorter text, so when one text is the start of the other,
    // the difference is reported at the shorter length.
    size_t at = 0;
    while (at < mine.size() && at < theirs.size() && mine[at] == theirs[at]) ++at;
    // Shows up to 60 bytes before the difference and 120 in all: a difference at 100 prints bytes
    // 40 to 159. Near the start the subtraction would wrap around, hence the test. The start is
    // never beyond the end of either text, as substr requires.
    const size_t from = at < 60 ? 0 : at - 60;
    return testing::AssertionFailure() << "sizes " << mine.size() << " and " << theirs.size() << ", first difference at " << at
                                       << "\n engine:   " << mine.substr(from, 120) << "\n pugixml:  " << theirs.substr(from, 120);
}

// The node kinds by each library's name, so that one builder makes both trees.
struct EngineKinds {
    // The constants have the same names in both structs, so a template can write Kinds::pcdata and
    // get the type its library expects.
    static constexpr NodeType pcdata = NodeType::pcdata, cdata = NodeType::cdata, comment = NodeType::comment, pi = NodeType::pi;
};
struct PugiKinds {
    static constexpr pugi::xml_node_type pcdata = pugi::node_pcdata, cdata = pugi::node_cdata, comment = pugi::node_comment,
                                         pi = pugi::node_pi;
};

// ---- Writing ----

TEST(XmlTreeWriting, ParsedInputsAreWrittenAsPugixmlWroteThem) {
    struct Case {
        std::string what;
        std::string xml;
    };
    // What is compared is the output of both libraries, not the input. Many inputs are not written
    // back as they came: single quotes, references and CRLF may all change on the way.
    std::vector<Case> cases = {
        {"escapes in text", R"(<a>x &amp; y &lt; z &gt; w " ' &quot;&apos; end</a>)"},
        {"escapes in attributes", R"(<a k="&amp;&lt;&gt;&quot;'" l='"single" &apos;' m="a>b"/>)"},
        {"tab, LF and CR as references in text", "<a>x&#9;y&#10;z&#13;w&#xD;&#xA;</a>"},
        {"tab, LF and CR as references in attributes", R"(<a k="x&#9;y&#10;z&#13;w"/>)"},
        {"raw whitespace in attributes is normalized", "<a k=\"x\ty\nz\r\nw\"/>"},
        {"CR and CRLF in text", "<a>x\r\ny\rz\n</a>"},
        {"CDATA with markup", "<a><![CDATA[<b>&amp;</b> ]] > ]]></a>"},
        {"CDATA next to a split ]]>", "<a><![CDATA[x]]]]><![CDATA[>y]]></a>"},
        {"empty CDATA", "<a><![CDATA[]]></a>"},
        {"text around CDATA", "<a>x<![CDATA[y]]>z</a>"},
        {"comments inside and around", "<!--before--><a><!-- in - side --><b/><!----></a><!--after-->"},
        {"processing instructions", "<?first?><a><?target value with  spaces ?><?empty?><?t\tv?></a><?last x?>"},
        {"full declaration", R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><a/>)"},
        {"declaration in single quotes", "<?xml version='1.0' standalone='no'?><a/>"},
        {"declaration with encoding only", R"(<?xml version="1.0" encoding="utf-8"?><a/>)"},
        {"no declaration", "<a/>"},
        {"whitespace between prolog items", "<?xml version=\"1.0\"?>\n<!--c-->\n<a/>\n<!--d-->\n"},
        {"whitespace-only text", "<a> <b>\n\t</b>  <c/>\r\n<d> </d></a>"},
        {"empty elements and elements with children", "<a><b></b><c/><d><e/></d><f>t</f><g><!--x--></g></a>"},
        {"non-ASCII", "<имя атрибут=\"значение ✓\">текст 𝄞 ü<ü ß=\"€\"/></имя>"},
        {"character references above ASCII", R"(<a k="&#x263A;&#169;">&#169;&#x1F600;&#xFFFD;</a>)"},
        {"prefixed names", R"(<w:document xmlns:w="urn:w" xmlns:r="urn:r"><w:body><w:p w:rsidR="00AB" r:id="rId1"/></w:body></w:document>)"},
        {"many attributes", R"(<a a1="1" a2="" a3="3" a4="  spaced  " a5="5"/>)"},
    };
    // Here the nesting comes with a declaration in front. Level 5 opens as d2 with n="5" and the
    // text t5.
    std::string deep = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    for (int i = 0; i < 300; ++i) deep += "<d" + std::to_string(i % 3) + " n=\"" + std::to_string(i) + "\">t" + std::to_string(i);
    // End tags run from the innermost level outwards, and each odd level gets an empty e after its
    // nested content, so elements there have text, a child and a later sibling.
    for (int i = 299; i >= 0; --i) deep += (i % 2 ? "<e/>" : "") + std::string("</d") + std::to_string(i % 3) + ">";
    cases.push_back({"deep nesting", deep});

    for (const Case& c : cases) EXPECT_EQ(EngineRewrites(c.xml), PugiRewrites(c.xml)) << c.what;
}

// Values no parse can give (a "]]>" inside one CDATA, control characters) set through the API.
template <typename Kinds, typename N>
void BuildValues(N root) {
    // Each value is used both as text and as an attribute below, because the two are escaped by
    // different rules: a double quote or a line feed matters in one place and not in the other.
    const char* texts[] = {"", "a&b<c>d\"e'f", "\x01\x1f\x7f", "tab\tlf\ncr\r", "]]>", "€ 𝄞"};
    // A CDATA section cannot contain "]]>", so the writer has to break such a value up. The list
    // puts the sequence at the start, in the middle, twice in a row, and also gives near misses
    // such as "]]" and "x]]".
    const char* sections[] = {"", "]]>", "a]]>b]]>c", "]]", "]]]>>", "x]]", "]]>]]>", ">"};
    for (const char* text : texts) {
        N e = root.append_child("t");
        e.append_child(Kinds::pcdata).set_value(text);
        e.append_attribute("v").set_value(text);
    }
    // Each section gets its own c element, so that a split inside one value cannot be confused
    // with two neighbouring sections.
    for (const char* section : sections) root.append_child("c").append_child(Kinds::cdata).set_value(section);
    root.append_child(Kinds::comment).set_value(" x ");
    // An instruction with a name but no value must be written without a space after the name; the
    // next one has both.
    root.append_child(Kinds::pi).set_name("p");
    N pi = root.append_child(Kinds::pi);
    pi.set_name("q");
    pi.set_value("v w");
    // A text node whose value was never set, as opposed to the one set to "" above.
    root.append_child("empty-text").append_child(Kinds::pcdata);
}

TEST(XmlTreeWriting, ValuesSetThroughTheApiAreWrittenAsPugixmlWritesThem) {
    XmlDocument mine;
    // One template fills both trees with the same calls, so a difference in the output can come
    // only from the libraries.
    BuildValues<EngineKinds>(mine.append_child("r"));
    pugi::xml_document theirs;
    BuildValues<PugiKinds>(theirs.append_child("r"));
    EXPECT_EQ(engine::Serialize(mine), PugiWrites(theirs));
}

TEST(XmlTreeWriting, WordMadePartsAreWrittenAsPugixmlWroteThem) {
    const fs::path corpus = fs::path(FILL_SOURCE_DIR) / ".." / "shared" / "corpus" / "word-made";
    if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (entry.path().extension() == ".docx") files.push_back(entry.path());
    }
    // A corpus directory that exists but holds no .docx would otherwise let the test pass without
    // reading anything.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        for (const auto& [name, data] : engine_test::ReadZip(file)) {
            // Takes the XML parts under word/ and leaves out relationship parts, which have
            // another extension.
            if (!name.starts_with("word/") || !name.ends_with(".xml")) continue;
            const std::string written = EngineRewrites(data);
            EXPECT_TRUE(SameText(written, PugiRewrites(data))) << file.filename() << " " << name;
            // A copy of the whole part into another document writes the same.
            XmlDocument source, copy;
            std::string error;
            ASSERT_TRUE(engine::ParseXml(source, data, error)) << error;
            // The top-level nodes are copied one at a time because a document cannot itself be
            // copied as a child. The declaration and comments outside the root come along this
            // way.
            for (Node n = source.first_child(); n; n = n.next_sibling()) copy.append_copy(n);
            // The source is emptied before the copy is written, so a copy that still leaned on the
            // source's names or texts would show it.
            source.reset();
            EXPECT_TRUE(SameText(engine::Serialize(copy), written)) << file.filename() << " " << name << " copied";
        }
    }
}

// ---- Links ----

TEST(XmlTreeLinks, InsertingAtEveryPositionKeepsBothWalksInOrder) {
    // The order grows step by step: c, ac, abc, abcd, abcde, 0abcde. Starting from the middle
    // letter makes later insertions hit the front, the middle and the end.
    XmlDocument doc;
    Node p = doc.append_child("p");
    Node c = p.append_child("c");
    Node a = p.prepend_child("a");
    p.insert_child_before("b", c);
    Node d = p.insert_child_after("d", c);
    p.insert_child_after("e", d);  // after the last: the new last
    p.insert_child_before("0", a);  // before the first: the new first
    p.append_child(NodeType::comment).set_value("x");
    p.prepend_child(NodeType::pcdata).set_value("t");
    // The text at the front and the comment at the end have no names, so they show up in the
    // serialized form below but not here.
    EXPECT_EQ(Order(p), "0abcde");
    EXPECT_EQ(engine::SerializeNode(p), "<p>t<0/><a/><b/><c/><d/><e/><!--x--></p>");

    // An anchor that is not a child, and what the node cannot hold, add nothing.
    Node other = doc.append_child("other");
    EXPECT_FALSE(other.insert_child_before("x", a));
    EXPECT_FALSE(other.insert_child_after("x", a));
    EXPECT_FALSE(p.append_child(NodeType::declaration));
    EXPECT_FALSE(p.append_child(NodeType::document));
    EXPECT_FALSE(p.first_child().append_child("x"));  // text holds no children
    EXPECT_EQ(engine::SerializeNode(other), "<other/>");
    EXPECT_EQ(Order(p), "0abcde");
}

TEST(XmlTreeLinks, RemovingAnyChildKeepsTheFirstAndLastLinks) {
    struct Case {
        const char* children;
        char removed;
        const char* left;
    };
    const Case cases[] = {
        {"a", 'a', ""}, {"abc", 'a', "bc"}, {"abc", 'b', "ac"}, {"abc", 'c', "ab"}, {"ab", 'a', "b"}, {"ab", 'b', "a"},
    };
    for (const Case& c : cases) {
        // Names the case in each failure below, including those raised inside Order.
        SCOPED_TRACE(std::string(c.children) + " less " + c.removed);
        XmlDocument doc;
        Node p = WithChildren(doc, "p", c.children);
        Node removed = Child(p, c.removed);
        WithChildren(removed, "below", "xy");  // a subtree goes with it
        ASSERT_TRUE(p.remove_child(removed));
        EXPECT_EQ(Order(p), c.left);
        // The name is no longer found, so a null node is passed, which remove_child must refuse.
        EXPECT_FALSE(p.remove_child(Child(p, c.removed)));
        // The ends are where the next additions go; the freed records are reused by them.
        p.append_child("z");
        p.prepend_child("y");
        EXPECT_EQ(Order(p), "y" + std::string(c.left) + "z");
    }
    // Only a child of the node itself is removed.
    XmlDocument doc;
    Node p = WithChildren(doc, "p", "ab");
    Node q = WithChildren(doc, "q", "c");
    // The first node is a child of q and the second a sibling of p; neither call may touch the
    // links of either list.
    EXPECT_FALSE(p.remove_child(q.first_child()));
    EXPECT_FALSE(p.remove_child(q));
    EXPECT_EQ(Order(p), "ab");
    EXPECT_EQ(Order(q), "c");
}

TEST(XmlTreeLinks, MovesKeepBothWalksInOrder) {
    enum Op { append, prepend, before, after };
    struct Case {
        const char* what;
        Op op;
        char moved;
        char anchor;
        const char* order;
    };
    // An anchor of 0 means that the operation takes none. In "forward before", d is unlinked and
    // put before b, which turns abcde into adbce. Where the node is its own anchor, or already
    // stands in the right place, unlinking it must not lose the position to return to.
    const Case cases[] = {
        {"first to the end", append, 'a', 0, "bcdea"},
        {"last to the front", prepend, 'e', 0, "eabcd"},
        {"forward before", before, 'd', 'b', "adbce"},
        {"backward after", after, 'b', 'd', "acdbe"},
        {"before the first", before, 'c', 'a', "cabde"},
        {"after the last", after, 'c', 'e', "abdec"},
        {"before itself", before, 'c', 'c', "abcde"},
        {"after itself", after, 'c', 'c', "abcde"},
        {"after its previous sibling", after, 'c', 'b', "abcde"},
        {"before its next sibling", before, 'c', 'd', "abcde"},
        {"last appended", append, 'e', 0, "abcde"},
        {"first prepended", prepend, 'a', 0, "abcde"},
        {"first after the last", after, 'a', 'e', "bcdea"},
        {"last before the first", before, 'e', 'a', "eabcd"},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        Node p = WithChildren(doc, "p", "abcde");
        // Each case starts from a new document, so the handles are looked up again by letter.
        Node moved = Child(p, c.moved), anchor = c.anchor ? Child(p, c.anchor) : Node();
        Node result = c.op == append    ? p.append_move(moved)
                      : c.op == prepend ? p.prepend_move(moved)
                      : c.op == before  ? p.insert_move_before(moved, anchor)
                                        : p.insert_move_after(moved, anchor);
        // A move gives back the node that was moved, not a new one, so handles held by callers
        // stay valid.
        EXPECT_EQ(result, moved) << c.what;
        EXPECT_EQ(Order(p), c.order) << c.what;
    }
}

TEST(XmlTreeLinks, MovesBetweenParentsAndNeverIntoTheirOwnSubtree) {
    XmlDocument doc;
    Node p = WithChildren(doc, "p", "abc");
    Node q = WithChildren(doc, "q", "x");
    Node b = Child(p, 'b');
    // Gives b something below it, which must travel along when b changes parents.
    WithChildren(b, "inner", "mn");

    // p goes from abc to ac and q from x to bx. Both parents' links change in one call, so both
    // are checked.
    EXPECT_EQ(q.insert_move_before(b, q.first_child()), b);
    EXPECT_EQ(Order(p), "ac");
    EXPECT_EQ(Order(q), "bx");
    EXPECT_EQ(engine::SerializeNode(q), "<q><b><inner><m/><n/></inner></b><x/></q>");
    // The last child leaves, then the only one; the emptied parent takes children again.
    Node x = q.last_child();
    // q loses its last child here and its only remaining one in the next move. p goes from ac to
    // axc, then to axcb, and to axb when c leaves for q.
    EXPECT_EQ(p.insert_move_after(x, Child(p, 'a')), x);
    EXPECT_EQ(Order(q), "b");
    EXPECT_EQ(p.append_move(b), b);
    EXPECT_EQ(Order(q), "");
    Node c = Child(p, 'c');
    EXPECT_EQ(q.append_move(c), c);
    EXPECT_EQ(Order(p), "axb");
    EXPECT_EQ(Order(q), "c");

    // Into itself or below itself: refused, nothing changes.
    Node inner = b.first_child();
    // The whole document is written once before the refused moves and compared after them, so a
    // node unlinked before the check would be noticed.
    const std::string before = engine::SerializeNode(doc);
    EXPECT_FALSE(b.append_move(b));
    EXPECT_FALSE(inner.append_move(b));
    // p is an ancestor three levels above m, through b and inner, so looking at the direct parent
    // alone would not catch this loop.
    EXPECT_FALSE(inner.first_child().prepend_move(p));
    EXPECT_FALSE(inner.insert_move_before(b, inner.first_child()));
    EXPECT_FALSE(p.append_move(doc));  // the document has no parent to leave
    XmlDocument other;
    Node foreign = other.append_child("f");
    EXPECT_FALSE(p.append_move(foreign));  // moves stay within one document
    EXPECT_EQ(engine::SerializeNode(doc), before);
    EXPECT_EQ(Order(other), "f");
}

TEST(XmlTreeLinks, CopiesWithinADocumentAreIndependent) {
    XmlDocument doc;
    std::string error;
    // The source element holds an element, text, a comment, an instruction and a CDATA section, so
    // the copy has to deal with each of them.
    ASSERT_TRUE(engine::ParseXml(doc, R"(<r><s k="v" l="w">t<i a="1"/><!--c--><?p d?><![CDATA[x]]></s><dst/></r>)", error)) << error;
    Node s = doc.document_element().child("s"), dst = doc.document_element().child("dst");
    Node copy = dst.append_copy(s);
    ASSERT_TRUE(copy);
    EXPECT_EQ(engine::SerializeNode(copy), engine::SerializeNode(s));
    // An attribute, a text and a child list are changed in the copy; s is then written again and
    // must read as it did after parsing.
    copy.attribute("k").set_value("changed");
    copy.first_child().set_value("changed");
    copy.child("i").append_child("new");
    EXPECT_EQ(engine::SerializeNode(s), R"(<s k="v" l="w">t<i a="1"/><!--c--><?p d?><![CDATA[x]]></s>)");
    // Each position a copy can be put at.
    Node first = dst.prepend_copy(s.child("i"));
    dst.insert_copy_after(s.first_child(), first);
    dst.insert_copy_before(s.last_child(), copy);
    EXPECT_EQ(engine::SerializeNode(dst),
              R"(<dst><i a="1"/>t<![CDATA[x]]><s k="changed" l="w">changed<i a="1"><new/></i><!--c--><?p d?><![CDATA[x]]></s></dst>)");
    EXPECT_FALSE(dst.append_copy(doc));  // a document is never a child
    EXPECT_FALSE(dst.insert_copy_before(s, s.first_child()));  // the anchor is not dst's
}

// Edits of one of three elements that a copy, and a copy of that copy, left sharing one
// attribute list: through handles taken before the copies, before the edited element had a list
// of its own and after that list was shared again, and while walking the list; then a sharer is
// removed and its records' room offered to new attributes. Returns what the handles read on the
// way.
template <typename N>
std::string EditOneOfThreeSharers(N root, int edited) {
    N source = root.append_child("e");
    source.append_attribute("a") = "1";
    source.append_attribute("b") = "2";
    source.append_attribute("c") = "3";
    // This handle belongs to the source, whichever element is edited. It is used again near the
    // end, after the list has been separated and shared again.
    auto early = source.attribute("b");
    N copy = root.append_copy(source);
    // The third element is copied from the second, so the sharing passes through a copy and not
    // just from the source.
    N nodes[] = {source, copy, root.append_copy(copy)};
    N x = nodes[edited];
    // Two handles are taken on b: a change through one must be read through the other, even though
    // the first edit may give x a list of its own.
    auto a = x.attribute("a"), b = x.attribute("b"), c = x.attribute("c"), b_too = x.attribute("b");
    std::string seen;
    a.set_value("A");
    // Setting a must not disturb b, which still reads 2. The next steps add "B;" and "cc=3;" to
    // the string.
    seen += std::string(b.value()) + ";";
    b.set_value("B");
    seen += std::string(b_too.value()) + ";";
    c.set_name("cc");
    seen += std::string(c.name()) + "=" + c.value() + ";";
    x.append_attribute("d") = "4";
    x.prepend_attribute("z") = "0";
    // Shares x's list again after it was separated, so the following change of b has to separate
    // it once more.
    root.append_copy(x);
    b.set_value("BB");
    // The list is now z, a, b, cc, d, so this adds "BBAcc;": the value of b, the value of a and
    // the name after b.
    seen += std::string(b.value()) + std::string(a.value()) + std::string(b.next_attribute().name()) + ";";
    x.remove_attribute(a);
    x.remove_attribute("cc");
    // With edited 0 this changes x itself; otherwise it changes the source, which must then part
    // from its own sharers and leave x alone.
    early.set_value("E");
    seen += std::string(early.name()) + "=" + early.value() + ";";
    // Shared once more, then walked while each is renamed, as a prefix is renamed, and while
    // one is removed.
    root.append_copy(x);
    // The list left is z, b, d, and it becomes p:z, p:b, p:d. The first rename separates the list
    // while the loop is walking it, so the walk must go on in the right one.
    for (auto r : x.attributes()) r.set_name((std::string("p:") + r.name()).c_str());
    root.append_copy(x);
    for (auto r = x.first_attribute(); r;) {
        // The next attribute is fetched before the removal, because a removed one can no longer
        // lead to it. The loop adds "p:b,p:d," to the string.
        const auto next = r.next_attribute();
        if (std::string(r.name()) == "p:z") x.remove_attribute(r);
        else seen += std::string(r.name()) + ",";
        r = next;
    }
    // Picks another of the three: with edited 2 it is the source. Its attributes may still be in
    // use by the others, so the new attribute below must not be written over them.
    root.remove_child(nodes[(edited + 1) % 3]);
    root.append_child("f").append_attribute("k") = "new";
    return seen;
}

TEST(XmlTreeLinks, CopiesSharingAttributesKeepThemApartThroughEdits) {
    // 0 edits the source, 1 its copy and 2 the copy of the copy. In pugixml each copy has
    // attributes of its own, so both its output and the values read on the way show what
    // independent elements give.
    for (int edited = 0; edited < 3; ++edited) {
        XmlDocument mine;
        const std::string mine_seen = EditOneOfThreeSharers(mine.append_child("r"), edited);
        pugi::xml_document theirs;
        const std::string their_seen = EditOneOfThreeSharers(theirs.append_child("r"), edited);
        EXPECT_EQ(engine::Serialize(mine), PugiWrites(theirs)) << "edited " << edited;
        EXPECT_EQ(mine_seen, their_seen) << "edited " << edited;
    }
}

TEST(XmlTreeLinks, CopyFromAnotherDocumentOutlivesIt) {
    XmlDocument dst;
    Node root = dst.append_child("root");
    root.append_child("x").append_attribute("shared") = "mine";  // a name both documents hold
    std::string expected;
    {
        // Held by a pointer so that the source document is destroyed at the end of the block,
        // before the copy is read.
        auto src = std::make_unique<XmlDocument>();
        std::string error;
        ASSERT_TRUE(engine::ParseXml(*src, R"(<s shared="theirs" only="€"><x>text</x><!--c--><?p d?><![CDATA[]]]]><![CDATA[>]]><y/></s>)", error));
        // Kept as text, since the tree it describes is about to go.
        expected = engine::SerializeNode(src->document_element());
        EXPECT_TRUE(root.append_copy(src->document_element()));
        // Emptying the source and parsing something else into it offers its storage to new
        // content, so a copy that pointed into it would change before the document is even
        // destroyed.
        src->reset();
        ASSERT_TRUE(engine::ParseXml(*src, R"(<overwritten other="z">junk</overwritten>)", error));
    }
    EXPECT_EQ(engine::SerializeNode(root.last_child()), expected);
    EXPECT_EQ(engine::SerializeNode(root.first_child()), R"(<x shared="mine"/>)");
    EXPECT_EQ(Order(root), "xs");
}

TEST(XmlTreeLinks, CopyIntoItsOwnSubtreeCopiesWhatItHeldBefore) {
    struct Case {
        const char* what;
        const char* into;  // the element given the copy of a; "a" for a itself
        bool prepend;
        const char* expected;
    };
    // A copy that walked the source while adding to it would meet its own new nodes. Each expected
    // string therefore holds the source once as it was, with no copy inside the copy.
    const char* kSource = "<a><b><c/></b>t</a>";
    const Case cases[] = {
        {"appended to itself", "a", false, "<a><b><c/></b>t<a><b><c/></b>t</a></a>"},
        {"prepended to itself", "a", true, "<a><a><b><c/></b>t</a><b><c/></b>t</a>"},
        {"appended to a child", "b", false, "<a><b><c/><a><b><c/></b>t</a></b>t</a>"},
        {"prepended to a child", "b", true, "<a><b><a><b><c/></b>t</a><c/></b>t</a>"},
        {"appended to a leaf", "c", false, "<a><b><c><a><b><c/></b>t</a></c></b>t</a>"},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        std::string error;
        ASSERT_TRUE(engine::ParseXml(doc, kSource, error));
        Node a = doc.document_element();
        // ElementsIn lists the elements below a in document order, so index 0 is b and index 1 is
        // c. The name check that follows confirms it.
        Node into = std::strcmp(c.into, "a") == 0 ? a : engine::ElementsIn(a)[std::strcmp(c.into, "b") == 0 ? 0 : 1];
        ASSERT_STREQ(into.name(), c.into);
        EXPECT_TRUE(c.prepend ? into.prepend_copy(a) : into.append_copy(a)) << c.what;
        EXPECT_EQ(engine::SerializeNode(a), c.expected) << c.what;
    }
}

TEST(XmlTreeLinks, AttributesKeepTheirOrderThroughEdits) {
    struct Case {
        const char* what;
        const char* removed;
        bool by_name;
        const char* left;
    };
    const Case cases[] = {
        {"first", "a", false, "b=2;c=3;z=new;"},
        {"middle", "b", false, "a=1;c=3;z=new;"},
        {"last", "c", false, "a=1;b=2;z=new;"},
        {"first by name", "a", true, "b=2;c=3;z=new;"},
        {"middle by name", "b", true, "a=1;c=3;z=new;"},
        {"last by name", "c", true, "a=1;b=2;z=new;"},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        Node e = doc.append_child("e");
        // Attributes are set from a number, through set_value and from a string, and a is added
        // last but in front, which gives a, b, c.
        e.append_attribute("b") = 2;
        e.append_attribute("c").set_value("3");
        e.prepend_attribute("a") = "1";
        // The handle is taken before the removal, so the same attribute can be removed by handle
        // or by name as the case says.
        Attribute removed = e.attribute(c.removed);
        EXPECT_TRUE(c.by_name ? e.remove_attribute(c.removed) : e.remove_attribute(removed)) << c.what;
        // A second removal by name finds nothing and must say so.
        EXPECT_FALSE(e.remove_attribute(c.removed)) << c.what;
        e.append_attribute("z") = "new";  // reuses the freed record
        EXPECT_EQ(AttributeList(e), c.left) << c.what;
    }
    XmlDocument doc;
    Node e = doc.append_child("e");
    Node f = doc.append_child("f");
    Attribute only = e.append_attribute("only");
    EXPECT_FALSE(f.remove_attribute(only));  // not f's
    EXPECT_TRUE(e.remove_attribute(only));
    EXPECT_EQ(AttributeList(e), "");
    // The number is overwritten by the next line, which shows that a value can be replaced by one
    // of another length; the quote in it must be escaped in an attribute.
    e.append_attribute("n") = -42;
    e.attribute("n").set_value("x\"y");
    e.attribute("n").set_name("renamed");
    EXPECT_EQ(engine::SerializeNode(e), R"(<e renamed="x&quot;y"/>)");
    EXPECT_FALSE(e.append_child(NodeType::pcdata).append_attribute("no"));  // text has no attributes
    EXPECT_FALSE(Attribute().set_value("x"));
}

TEST(XmlTreeLinks, AttributeCopiedFromAnotherDocumentOutlivesIt) {
    XmlDocument dst;
    Node e = dst.append_child("e");
    e.append_attribute("k") = "mine";
    {
        XmlDocument src;
        Node s = src.append_child("s");
        s.append_attribute("w:val") = "théirs";
        s.append_attribute("k") = "second";
        // The copies go to the end in the order of the calls, whatever their names are. A copy
        // does not replace an attribute of the same name, so k occurs three times in the result.
        EXPECT_TRUE(e.append_copy(s.first_attribute()));
        EXPECT_TRUE(e.append_copy(s.attribute("k")));
        EXPECT_TRUE(e.append_copy(e.first_attribute()));  // and one from its own document
    }
    EXPECT_EQ(AttributeList(e), "k=mine;w:val=théirs;k=second;k=mine;");
    // A comment holds no attributes, so the copy is refused.
    EXPECT_FALSE(e.append_child(NodeType::comment).append_copy(e.first_attribute()));
}

TEST(XmlTreeLinks, RenamingWorksOnlyWhereThereIsAName) {
    XmlDocument doc;
    Node e = doc.append_child("e");
    Node pi = e.append_child(NodeType::pi);
    Node text = e.append_child(NodeType::pcdata);
    EXPECT_TRUE(e.set_name("w:renamed"));
    EXPECT_TRUE(pi.set_name("target"));
    EXPECT_TRUE(pi.set_value("data"));
    // A text has a value but no name, an element a name but no value, and an instruction both. The
    // wrong setter must return false and change nothing.
    EXPECT_FALSE(text.set_name("x"));
    EXPECT_TRUE(text.set_value("t"));
    EXPECT_FALSE(e.set_value("x"));
    EXPECT_FALSE(Node().set_name("x"));
    EXPECT_EQ(engine::SerializeNode(e), "<w:renamed><?target data?>t</w:renamed>");
    // Where there is no name or value, an empty string is returned and not a null pointer, so
    // callers may use the result without a check.
    EXPECT_STREQ(text.name(), "");
    EXPECT_STREQ(e.value(), "");
}

TEST(XmlTreeLinks, MovedDocumentKeepsItsHandles) {
    XmlDocument first;
    std::string error;
    ASSERT_TRUE(engine::ParseXml(first, R"(<r><a k="v">t</a></r>)", error));
    // This handle is taken before either move and used after both, so it must lead to whichever
    // document now owns the tree.
    Node a = first.document_element().first_child();
    XmlDocument second(std::move(first));
    // The cast compares the document as a node, so the root reached from a must be the new
    // document's.
    EXPECT_EQ(a.root(), static_cast<Node&>(second));
    a.append_child("added");
    a.attribute("k") = "w";
    // The tree has no declaration, so the writer puts the default one in front.
    EXPECT_EQ(engine::Serialize(second), R"(<?xml version="1.0"?><r><a k="w">t<added/></a></r>)");
    // The moved-from document is empty and usable.
    EXPECT_FALSE(first.first_child());
    first.append_child("again");
    EXPECT_EQ(engine::Serialize(first), R"(<?xml version="1.0"?><again/>)");

    XmlDocument third;
    // Move assignment has to let go of what the target held; this element must not appear in the
    // output.
    third.append_child("dropped");
    third = std::move(second);
    EXPECT_EQ(a.root(), static_cast<Node&>(third));
    EXPECT_STREQ(a.attribute("k").value(), "w");
    EXPECT_EQ(engine::Serialize(third), R"(<?xml version="1.0"?><r><a k="w">t<added/></a></r>)");
    EXPECT_FALSE(second.first_child());
}

TEST(XmlTreeLinks, ResetEmptiesTheDocument) {
    XmlDocument doc;
    std::string error;
    ASSERT_TRUE(engine::ParseXml(doc, R"(<?xml version="1.0" encoding="UTF-8"?><r a="1"><x/>text</r>)", error));
    doc.reset();
    EXPECT_FALSE(doc.first_child());
    EXPECT_FALSE(doc.document_element());
    // The parsed declaration went with the rest, so the default one without an encoding is
    // written, with no element after it.
    EXPECT_EQ(engine::Serialize(doc), R"(<?xml version="1.0"?>)");
    ASSERT_TRUE(engine::ParseXml(doc, R"(<s b="2">u</s>)", error));
    EXPECT_EQ(engine::Serialize(doc), R"(<?xml version="1.0"?><s b="2">u</s>)");
}

// ---- Many nodes, long texts ----

// Two hundred thousand elements with attributes and text; half removed, then more added before,
// inside and after the survivors, reusing the freed records.
template <typename Kinds, typename N>
void BuildMany(N root) {
    // 200,000 elements: removing the even ones leaves 100,000, each with its handle still in
    // items.
    constexpr int kCount = 200000;
    std::vector<N> items;
    items.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        // Two names alternate: every third element, starting with the first, is a w:p and the rest
        // are w:r.
        N e = root.append_child(i % 3 ? "w:r" : "w:p");
        e.append_attribute("i").set_value(std::to_string(i).c_str());
        if (i % 5 == 0) e.append_attribute("k").set_value("v&<\"");
        e.append_child(Kinds::pcdata).set_value(("text number " + std::to_string(i)).c_str());
        items.push_back(e);
    }
    // The handles of the removed elements stay in the vector but are not used again, since their
    // records may soon belong to other nodes.
    for (int i = 0; i < kCount; i += 2) root.remove_child(items[i]);
    for (int i = 1; i < kCount; i += 2) {
        // For i = 5 an n with j="5" is put before the element; for i = 7 the element gets an m
        // with the text 49 and loses its attribute i.
        if (i % 4 == 1) {
            root.insert_child_before("n", items[i]).append_attribute("j").set_value(std::to_string(i).c_str());
        } else {
            N m = items[i].append_child("m");
            m.append_child(Kinds::pcdata).set_value(std::to_string(i * 7).c_str());
            items[i].remove_attribute("i");
        }
        // Removes 3, 13, 23 and so on after their edits. For 13 the n put before it stays; for 3
        // the new m goes with it.
        if (i % 10 == 3) root.remove_child(items[i]);
    }
    // Names enough to grow the interned names' table several times.
    for (int i = 0; i < kCount / 4; ++i) {
        // The 50,000 elements use 5,000 different numbers, each ten times, so there are 5,000
        // element names and as many attribute names, and repeated names must be found again.
        const std::string n = std::to_string(i % 5000);
        root.append_child(("tail" + n).c_str()).append_attribute(("a" + n).c_str()).set_value(n.c_str());
    }
}

TEST(XmlTreeMany, EditsOfManyNodesAreWrittenAsPugixmlWritesThem) {
    XmlDocument mine;
    BuildMany<EngineKinds>(mine.append_child("w:body"));
    pugi::xml_document theirs;
    BuildMany<PugiKinds>(theirs.append_child("w:body"));
    const std::string written = engine::Serialize(mine);
    EXPECT_TRUE(SameText(written, PugiWrites(theirs)));
    // And read back, it is the same tree.
    XmlDocument again;
    std::string error;
    ASSERT_TRUE(engine::ParseXml(again, written, error)) << error;
    // The written text begins with a declaration that the parsed document holds as a node and the
    // built one does not, so the root elements are compared, not the documents.
    EXPECT_TRUE(engine::SameTree(again.document_element(), mine.document_element()));
}

std::string LongText(size_t size, char salt) {
    std::string text(size, ' ');
    // Steps through the alphabet seven letters at a time, so neighbouring bytes differ and a
    // shifted or lost piece shows. With salt 1 the text begins b, i, p.
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7 + salt) % 26);
    // One character that has to be escaped, in the middle of the text, makes the writer stop and
    // go on inside a long value.
    text[size / 2] = '&';
    return text;
}

TEST(XmlTreeMany, TextsLongerThanAPageKeepEveryByte) {
    const size_t kPage = size_t{4} << 20;
    // The lengths are 4,194,427 and 8,388,613 bytes, just over one and two pages, so neither text
    // fits into a single page.
    const std::string longer = LongText(kPage + 123, 1), much_longer = LongText(2 * kPage + 5, 2);
    XmlDocument mine;
    Node r = mine.append_child("r");
    Node before = r.append_child(NodeType::pcdata);
    // Short texts are set before and after the long ones, because giving a long text its room must
    // not damage the text stored earlier or the one stored next.
    before.set_value("before");
    Node one = r.append_child("one");
    one.append_child(NodeType::pcdata).set_value(longer);
    Node two = r.append_child("two");
    two.append_attribute("v").set_value(much_longer);
    r.append_child(NodeType::pcdata).set_value("after");
    EXPECT_TRUE(SameText(one.first_child().value(), longer));
    EXPECT_TRUE(SameText(two.first_attribute().value(), much_longer));
    EXPECT_STREQ(before.value(), "before");
    EXPECT_STREQ(r.last_child().value(), "after");

    pugi::xml_document theirs;
    pugi::xml_node pr = theirs.append_child("r");
    pr.append_child(pugi::node_pcdata).set_value("before");
    pr.append_child("one").append_child(pugi::node_pcdata).set_value(longer.c_str());
    pr.append_child("two").append_attribute("v").set_value(much_longer.c_str());
    pr.append_child(pugi::node_pcdata).set_value("after");
    const std::string written = engine::Serialize(mine);
    EXPECT_TRUE(SameText(written, PugiWrites(theirs)));

    XmlDocument again;
    std::string error;
    ASSERT_TRUE(engine::ParseXml(again, written, error)) << error;
    // Parsing has to gather the long text again, although the reference in its middle may have it
    // delivered in pieces.
    EXPECT_TRUE(SameText(engine::TextOf(again.document_element().child("one")), longer));
    EXPECT_TRUE(SameText(again.document_element().child("two").attribute("v").value(), much_longer));
    EXPECT_TRUE(engine::SameTree(again.document_element(), mine.document_element()));
}

// ---- Parsing ----

TEST(XmlTreeParsing, AFaultLeavesTheParentAsItWas) {
    const char* malformed[] = {
        "<a><b></a>",  // mismatched tag
        "<a>&undefined;</a>",
        "<a><b>text",  // unclosed
        "<?xml version=\"1.0\"?><!--c--><a x=\"1\"><b/>t<![CDATA[c]]><c x='1' x='2'/></a>",
        "<a/><b/>",  // a second root element
        "",
    };
    // Each fault is tried in three ways: into an element that has a child, into an empty document,
    // and through ParseXml.
    for (const char* text : malformed) {
        XmlDocument doc;
        std::string error;
        ASSERT_TRUE(engine::ParseXml(doc, R"(<r><keep k="v">t</keep></r>)", error));
        Node r = doc.document_element();
        const std::string before = engine::Serialize(doc);
        const engine::ParseResult into_element = engine::ParseInto(r, text);
        EXPECT_FALSE(into_element) << text;
        // A refusal has to come with a description, so that there is something to report.
        EXPECT_STRNE(into_element.description, "") << text;
        EXPECT_EQ(engine::Serialize(doc), before) << text;
        EXPECT_EQ(Order(r), "keep") << text;
        // The parent goes on taking children where it left off.
        r.append_child("next");
        EXPECT_EQ(Order(r), "keepnext") << text;

        XmlDocument empty;
        EXPECT_FALSE(engine::ParseInto(empty, text)) << text;
        EXPECT_FALSE(empty.first_child()) << text;
        EXPECT_FALSE(engine::ParseXml(empty, text, error)) << text;
        EXPECT_NE(error, "") << text;
    }
    XmlDocument doc;
    // A text node cannot hold children and a null node is no place at all, so even a well-formed
    // text is refused.
    EXPECT_FALSE(engine::ParseInto(doc.append_child(NodeType::pcdata), "<a/>"));
    EXPECT_FALSE(engine::ParseInto(Node(), "<a/>"));
}

TEST(XmlTreeParsing, ParsedIntoAnElementFollowsItsChildren) {
    XmlDocument doc;
    Node r = WithChildren(doc, "r", "ab");
    ASSERT_TRUE(engine::ParseInto(r, "<!--c--><x k=\"1\"><y/></x>"));
    EXPECT_EQ(engine::SerializeNode(r), R"(<r><a/><b/><!--c--><x k="1"><y/></x></r>)");
    // The comment has no name and y is a grandchild, so the names of r's children are a, b and x.
    EXPECT_EQ(Order(r), "abx");
}

TEST(XmlTreeParsing, ADoctypeStopsTheParse) {
    struct Case {
        const char* text;
        const char* name;
        size_t children;  // of the document, the doctype last
    };
    const Case cases[] = {
        {R"(<?xml version="1.0"?><!DOCTYPE html [<!ENTITY e "x">]><html>&e;</html>)", "html", 2},
        {"<!--c--><!DOCTYPE a SYSTEM \"a.dtd\"><a/>", "a", 2},
        {"<!DOCTYPE r><r/>", "r", 1},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        std::string error;
        // Stopping at the doctype counts as success, with an empty root element lookup below as
        // its sign. In the first case the reference to e is therefore not reached.
        EXPECT_TRUE(engine::ParseXml(doc, c.text, error)) << c.text << ": " << error;
        size_t children = 0;
        for (Node n = doc.first_child(); n; n = n.next_sibling()) ++children;
        EXPECT_EQ(children, c.children) << c.text;
        EXPECT_EQ(doc.last_child().type(), NodeType::doctype) << c.text;
        // The value is the bare name: the entity declaration of the first case and the system
        // identifier of the second are not part of it.
        EXPECT_STREQ(doc.last_child().value(), c.name) << c.text;
        EXPECT_FALSE(doc.document_element()) << c.text;
        // An element cannot hold one: parsed into an element, the text is refused whole.
        XmlDocument holder;
        Node into = holder.append_child("into");
        // An existing child shows that the refusal takes back what came before the doctype, such
        // as the comment in the second case, and nothing more.
        into.append_child("kept");
        const engine::ParseResult result = engine::ParseInto(into, c.text);
        EXPECT_FALSE(result) << c.text;
        EXPECT_EQ(engine::SerializeNode(into), "<into><kept/></into>") << c.text;
    }
}

// UTF-8 to UTF-16 with a byte order mark, little- or big-endian.
std::string Utf16(const std::string& utf8, bool big_endian) {
    std::string out;
    // Writes one 16-bit unit as two bytes in the chosen order. Values above 0xFFFF do not fit and
    // are split into two units before they get here.
    auto unit = [&](uint32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += big_endian ? hi : lo;
        out += big_endian ? lo : hi;
    };
    // The mark comes out as FE FF or FF FE, which tells the reader the byte order.
    unit(0xFEFF);
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The first byte gives the length of the sequence. The input must be valid UTF-8, as
        // neither this nor the loop below checks for broken sequences.
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The shift leaves the data bits of the first byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For E2 82 AC this gives 2, then 0x82, then 0x20AC, the euro sign.
        uint32_t cp = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (cp >= 0x10000) {
            // Code points from 0x10000 up take a surrogate pair. For U+1D11E the rest is 0xD11E;
            // its upper bits 0x34 give D834 and its lower ten bits 0x11E give DD1E.
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

TEST(XmlTreeParsing, Utf16ReadsAsItsUtf8Form) {
    // Non-ASCII characters stand in each place that can hold them, including a four-byte one in
    // the text. The declaration names no encoding, so the same text is right in UTF-8 and in
    // UTF-16.
    const std::string utf8 = "<?xml version=\"1.0\"?><имя a=\"значение ✓\">текст 𝄞<![CDATA[ü]]><!--é--><?p ß?></имя>";
    XmlDocument expected;
    std::string error;
    ASSERT_TRUE(engine::ParseXml(expected, utf8, error)) << error;
    for (bool big_endian : {false, true}) {
        XmlDocument doc;
        ASSERT_TRUE(engine::ParseXml(doc, Utf16(utf8, big_endian), error)) << error;
        EXPECT_TRUE(engine::SameTree(doc, expected)) << big_endian;
        // Output is UTF-8 whatever the input was, so both byte orders must give back the first
        // text exactly.
        EXPECT_EQ(engine::Serialize(doc), utf8) << big_endian;
    }
}

} // namespace
