// The scanner reads the XML Word writes straight from the text; expat reads everything else. What
// the scanner reads must be the tree expat builds, node for node, and what it leaves must be
// either well-formed XML of another form or something expat refuses too.
#include "engine/engine_test_util.h"
#include "xml/xml.h"
#include "xml/xml_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using engine::Node;
using engine::XmlDocument;

namespace {

namespace fs = std::filesystem;

// The scanner's tree, or "declined"; expat's is compared with it where there is one.
testing::AssertionResult ScannedAsExpatReads(const std::string& xml) {
    XmlDocument scanned, read;
    // A refusal by the scanner counts as a failure here, although it is a normal answer elsewhere:
    // the inputs given to this helper are ones the scanner must take itself. Expat runs after
    // that, so a refusal by expat means the scanner accepted too much.
    if (!engine::ScanInto(scanned, xml)) return testing::AssertionFailure() << "declined";
    if (!engine::ReadWithExpat(read, xml)) return testing::AssertionFailure() << "scanned what expat refuses";
    // The documents are compared as a whole, so comments and processing instructions outside the
    // root element count as well.
    if (!engine::SameTree(scanned, read)) {
        return testing::AssertionFailure() << "trees differ:\n scanned " << engine::Serialize(scanned) << "\n expat   "
                                           << engine::Serialize(read);
    }
    return testing::AssertionSuccess();
}

TEST(XmlScanning, WordsFormsAreScannedAsExpatReadsThem) {
    // Raw and escaped literals are mixed because some inputs need a real CR, LF, tab or byte
    // value, which a raw string would turn into a backslash and letters.
    std::vector<std::string> cases = {
        R"(<a>x &amp; y &lt; z &gt; w " ' &quot;&apos; ] ]] > end</a>)",
        R"(<a k="&amp;&lt;&gt;&quot;'" l='"single" &apos;' m="a>b]]>"/>)",
        "<a>x&#9;y&#10;z&#13;w&#xD;&#xA;&#0065;&#x10FFFF;&#xD7FF;&#xE000;&#xFFFD;&#x1f600;</a>",
        R"(<a k="x&#9;y&#10;z&#13;w&#x263A;"/>)",
        "<a k=\"x\ty\nz\r\nw\rv\"/>",
        "<a>x\r\ny\rz\n\r\r\n</a>",
        "<a><![CDATA[<b>&amp;</b> ]] > \r\n\r ]]></a>",
        "<a><![CDATA[]]>x<![CDATA[y]]>z</a>",
        "<!--before\r\n--><a><!-- in - side \r--><b/><!----></a><!--after-->",
        "<?first?><a><?target value with  spaces ?><?empty?><?t\tv\r\nw?><?xml-stylesheet href=\"s\"?></a><?last x?>",
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" "\r\n<a/>",
        "<?xml version='1.0' standalone='no'?><a/>",
        "<?xml version = \"1.0\"  encoding = 'utf-8'  ?><a/>",
        "\xEF\xBB\xBF<?xml version=\"1.0\"?><a/>",
        "\xEF\xBB\xBF<a/>",
        "\n<!--c-->\n<a/>\n<!--d-->\n<?e?>\t",
        "<a> <b>\n\t</b>  <c/>\r\n<d> </d></a>",
        "<a><b></b><c /><d><e/></d><f>t</f><g><!--x--></g></a >",
        "<a>текст 𝄞 ü €<b k=\"значение ✓\"/>\xEF\xBB\xBF</a>",
        R"(<w:document xmlns:w="urn:w"><w:body><w:p w:rsidR="00AB" r:id="rId1" _x="" x.y-z="" :c=""/></w:body></w:document>)",
        R"(<a a1="1" a2="" a3="3" a4="  spaced  " a5="5" a6 = "6"/>)",
        // Names alike in their first eight bytes, in their length, or in both.
        R"(<w:rFontsA w:asciiThemeA="1" w:asciiThemeB="2"><w:rFontsB w:asciiThemeB="3"/><w:rFonts/><w:rFont/><w:rFontsA/></w:rFontsA>)",
        R"(<ab><abc/><ab/><a/><abc k="1" kk="2" kkk="3"/></ab>)",
    };
    // 300 elements nested in one another, each with an attribute and a text that holds a
    // reference. The names repeat every three levels, so level 4 opens as d1 with n="4".
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "<d" + std::to_string(i % 3) + " n=\"" + std::to_string(i) + "\">t&amp;" + std::to_string(i);
    // Counting down makes each end tag match its level: 299 closes first, as d2, with an empty e
    // before it because 299 is odd. Counting up would close d0 while d2 is open.
    for (int i = 299; i >= 0; --i) deep += (i % 2 ? "<e/>" : "") + std::string("</d") + std::to_string(i % 3) + ">";
    cases.push_back(deep);
    for (const std::string& xml : cases) EXPECT_TRUE(ScannedAsExpatReads(xml)) << xml;
}

TEST(XmlScanning, OtherFormsAndFaultsAreLeftToExpat) {
    // The text is a std::string, not a char pointer, because the UTF-16 case holds NUL bytes. It
    // is built with an explicit length of 10 and would otherwise end at its first NUL.
    struct Case {
        std::string xml;
        // The answer expected of ParseInto, not of the scanner, which must decline both kinds.
        bool well_formed;
    };
    const std::vector<Case> cases = {
        // Well-formed, but not as Word writes: expat reads them.
        {"<!DOCTYPE a><a/>", true},
        {"<имя/>", true},
        {"<a ключ=\"1\"/>", true},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>", true},
        {std::string("\xFF\xFE<\0a\0/\0>\0", 10), true},
        // Faults: expat refuses them too.
        {"<a><b></a>", false},
        {"<a>x]]>y</a>", false},
        {"<a>&undefined;</a>", false},
        {"<a>&lt</a>", false},
        {"<a>&#0;</a>", false},
        {"<a>&#xD800;</a>", false},
        {"<a>&#x110000;</a>", false},
        {"<a>&#99999999999999999999;</a>", false},
        {"<a>&#X41;</a>", false},
        {"<a>&#;</a>", false},
        {"<a x=\"1\" x=\"2\"/>", false},
        {"<a x=\"1\"y=\"2\"/>", false},
        {"<a x=\"<\"/>", false},
        {"<a x=1/>", false},
        {"<a x=\"1/>", false},
        {"<a>\xC0\x80</a>", false},
        {"<a>\x80</a>", false},
        {"<a>\xE2\x82</a>", false},
        {"<a>\xED\xA0\x80</a>", false},
        {"<a>\xEF\xBF\xBE</a>", false},
        {"<a>\xF4\x90\x80\x80</a>", false},
        {"<a>\x01</a>", false},
        {"<a x=\"\x01\"/>", false},
        {"<a><!-- a -- b --></a>", false},
        {"<a><!-- a ---></a>", false},
        {"<a/><b/>", false},
        {"<a/>text", false},
        {"text<a/>", false},
        {"<a/><?xml version=\"1.0\"?>", false},
        {"<a><?xml version=\"1.0\"?></a>", false},
        {"<![CDATA[x]]><a/>", false},
        {"<a><![CDATA[x</a>", false},
        {"<a><b>", false},
        {"<a", false},
        {"</a>", false},
        {"<a></b>", false},
        {"<a></ab>", false},
        {"<ab></a>", false},
        {"<1a/>", false},
        {"<a><!x></a>", false},
        {"<?xml version=\"1.0\"encoding=\"UTF-8\"?><a/>", false},
        {"<?xml version=\"1.0\" standalone=\"maybe\"?><a/>", false},
        {"<?xml version=\"1.0\" encoding=\"?><a>t</a>", false},
        {"<?xml version=\"1.0\" encoding=utf-8?><a/>", false},
        {"<?xml version=\"1.0\" standalone=?><a/>", false},
        {"<?xml version=\"1.0\" standalone=\"yes\" encoding=\"UTF-8\"?><a/>", false},
        {"", false},
        {" \n", false},
    };
    for (const Case& c : cases) {
        XmlDocument scanned;
        // This comment node is in the document before the scan, so a clean refusal can be told
        // from a cleared or half-filled document: it must still be the first child and have
        // nothing after it. Some faults show late, such as the second root in "<a/><b/>", when
        // nodes may already have been added.
        Node kept = scanned.append_child(engine::NodeType::comment);
        kept.set_value("kept");
        EXPECT_FALSE(engine::ScanInto(scanned, c.xml)) << c.xml;
        EXPECT_EQ(scanned.first_child(), kept) << c.xml;
        EXPECT_FALSE(kept.next_sibling()) << c.xml;
        XmlDocument read;
        // ParseInto takes the same text the scanner declined, and its tree in read is what the
        // second attempt below is compared with.
        EXPECT_EQ(static_cast<bool>(engine::ParseInto(read, c.xml)), c.well_formed) << c.xml;
        // Declined in an empty document, which it clears whole, expat reads as into a fresh one.
        XmlDocument declined;
        EXPECT_FALSE(engine::ScanInto(declined, c.xml)) << c.xml;
        EXPECT_FALSE(declined.first_child()) << c.xml;
        // Faulty texts leave no tree to compare. The ASSERT ends the test if expat fails, because
        // comparing trees after that would tell nothing.
        if (c.well_formed) {
            ASSERT_TRUE(engine::ReadWithExpat(declined, c.xml)) << c.xml;
            EXPECT_TRUE(engine::SameTree(declined, read)) << c.xml;
        }
    }
}

// A long part read only once: the scan gives back the pages it has read past, builds the tree
// ParseXml builds, and when it gives up late, expat reads the text had again, never what is
// left of the first.
TEST(XmlScanning, APartReadOnceGivesItsPagesBackAndIsStillReadWhole) {
    // Each paragraph adds 43 bytes, so reaching 12 MiB takes about 292,600 of them. Their text is
    // five letters of two bytes each: non-ASCII text is scanned, while the non-ASCII name in the
    // second case below is not.
    std::string xml = "<w:document><w:body>";
    while (xml.size() < (size_t{12} << 20)) xml += "<w:p><w:r><w:t>\xD1\x82\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82</w:t></w:r></w:p>";
    const struct {
        std::string end;
        int read_again;  // 1 where the scanner gives up: a non-ASCII name, a fault
    } cases[] = {
        {"</w:body></w:document>", 0},
        {"<\xD0\xB6/></w:body></w:document>", 1},
        {"<w:p></w:body></w:document>", 1},
    };
    for (const auto& [end, expected_read_again] : cases) {
        const std::string whole = xml + end;
        XmlDocument expected, got;
        std::string expected_error, error;
        // The expected result comes from ParseXml on the same text, so the third case must fail in
        // both calls and with the same error message.
        const bool expected_ok = engine::ParseXml(expected, whole, expected_error);
        int read_again = 0;
        // The callback counts its calls and returns a new copy of the text. Zero calls mean that
        // the scan reached the end by itself, one that the text had to be read from its start
        // again.
        const bool ok = engine::ParseXmlReleasing(got, whole, [&] { ++read_again; return whole; }, error);
        EXPECT_EQ(ok, expected_ok) << end;
        EXPECT_EQ(error, expected_error) << end;
        EXPECT_TRUE(engine::SameTree(got, expected)) << end;
        EXPECT_EQ(read_again, expected_read_again) << end;
    }
    // This time the test keeps the string that is scanned, so it can look at what the scan left in
    // it.
    std::string text = xml + "</w:body></w:document>";
    XmlDocument scanned;
    ASSERT_TRUE(engine::ScanIntoReleasing(scanned, text));
    // The XML built above has no NUL byte, so each one counted stands where a page was given back.
    // At least 2 MiB of the 12 must be gone; the exact amount is left open.
    EXPECT_GE(static_cast<size_t>(std::count(text.begin(), text.end(), '\0')), size_t{2} << 20);
}

TEST(XmlScanning, ScannedIntoAnElementFollowsItsChildren) {
    XmlDocument doc;
    Node r = doc.append_child("r");
    r.append_child("a");
    ASSERT_TRUE(engine::ScanInto(r, "<!--c--><x k=\"1\">t<y/></x><?p?>"));
    EXPECT_EQ(engine::SerializeNode(r), R"(<r><a/><!--c--><x k="1">t<y/></x><?p?></r>)");
    // Two root elements are refused inside an element too. The first x must be taken out again, so
    // r is written exactly as before the call.
    EXPECT_FALSE(engine::ScanInto(r, "<x/><y/>"));
    EXPECT_EQ(engine::SerializeNode(r), R"(<r><a/><!--c--><x k="1">t<y/></x><?p?></r>)");
}

TEST(XmlScanning, EveryWordMadePartIsScannedAsExpatReadsIt) {
    const fs::path corpus = fs::path(FILL_SOURCE_DIR) / ".." / "shared" / "corpus" / "word-made";
    // The corpus lies outside the source directory and may be absent, so the test is then skipped
    // and not failed.
    if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
    size_t parts = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (entry.path().extension() != ".docx") continue;
        for (const auto& [name, data] : engine_test::ReadZip(entry.path())) {
            // Relationship parts are XML under another extension; entries of other kinds are
            // passed over.
            if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
            EXPECT_TRUE(ScannedAsExpatReads(data)) << entry.path().filename() << " " << name;
            ++parts;
        }
    }
    // Without this count the test would pass on a directory that yields no parts. At least 167
    // must have been compared.
    EXPECT_GT(parts, 166u);
}

} // namespace
