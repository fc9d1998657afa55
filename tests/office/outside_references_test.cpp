// What in a legacy template could make LibreOffice reach another computer: found in Word
// 97-2003 files LibreOffice wrote and in rich text, however the text is split or escaped; not
// found in what stays on this computer or goes to the profile's proxy.
#include "runtime/office/compound_file.h"
#include "runtime/office/legacy_text.h"
#include "runtime/office/linked_pictures.h"
#include "runtime/office/outside_references.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using fill::OutsideReferences;
using Found = std::vector<std::string>;

std::string Fixture(const char* name)
{
    std::ifstream in(fs::path(FILL_SOURCE_DIR) / "tests" / "fixtures" / "legacy-links" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(OutsideReferences, Word97Files)
{
    EXPECT_EQ(OutsideReferences(Fixture("plain.doc")), Found{});
    EXPECT_EQ(OutsideReferences(Fixture("picture-on-a-share.doc")), Found{"file://fileserver/share/plan.png"});
    // http goes to the profile's proxy, and a hyperlink is not fetched.
    EXPECT_EQ(OutsideReferences(Fixture("picture-on-the-web.doc")), Found{});
    EXPECT_EQ(OutsideReferences(Fixture("hyperlink.doc")), Found{});
}

TEST(OutsideReferences, Word97TextIsReadThroughThePieceTable)
{
    const auto streams = fill::ReadCompoundStreams(Fixture("picture-on-a-share.doc"));
    ASSERT_NE(fill::FindTopLevelStream(streams, u"WordDocument"), nullptr);
    const std::u16string text = fill::Word97Text(streams);
    EXPECT_NE(text.find(u"INCLUDEPICTURE  \"file://fileserver/share/plan.png\""), std::u16string::npos);
    EXPECT_NE(text.find(u"Сведения о земельном участке"), std::u16string::npos) << "the example's own text";
}

TEST(OutsideReferences, BrokenCompoundFilesCannotBeChecked)
{
    const std::string whole = Fixture("plain.doc");
    for (const std::string& broken : {whole.substr(0, 512) + std::string(100, '\0'), whole.substr(0, whole.size() / 2),
                                      std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 not a compound file")})
        EXPECT_THROW(OutsideReferences(broken), fill::CompoundFileError);
    // A chain that comes back to itself: the directory's first sector names itself as the next.
    std::string looping = whole;
    const auto directory = static_cast<unsigned char>(looping[0x30]);
    const std::size_t fat = (static_cast<unsigned char>(looping[0x4C]) + 1) * 512;
    looping[fat + 4 * directory] = static_cast<char>(directory);
    for (int k = 1; k < 4; ++k)
        looping[fat + 4 * directory + k] = 0;
    EXPECT_THROW(OutsideReferences(looping), fill::CompoundFileError);
}

TEST(OutsideReferences, ASectorTableListedOverAndOverReadsAsOnce)
{
    // Every one of the header's 109 places for sector table sectors names the first one.
    const std::string whole = Fixture("picture-on-a-share.doc");
    std::string repeated = whole;
    for (std::size_t i = 0; i < 109; ++i)
        repeated.replace(0x4C + 4 * i, 4, whole, 0x4C, 4);
    repeated.replace(0x2C, 4, std::string("\x6D\x00\x00\x00", 4));
    EXPECT_EQ(OutsideReferences(repeated), OutsideReferences(whole));
}

// A drawing's property table holding a picture's name and flags, as a Word 97-2003 document's
// drawings keep them.
std::string PropertyTable(const std::u16string& name, std::uint32_t flags)
{
    const auto le16 = [](std::string& out, std::uint32_t v) { out += static_cast<char>(v & 0xFF); out += static_cast<char>(v >> 8 & 0xFF); };
    const auto le32 = [&](std::string& out, std::uint32_t v) { le16(out, v & 0xFFFF); le16(out, v >> 16); };
    std::string complex;
    for (char16_t c : name + u'\0')
        le16(complex, c);
    std::string properties;
    le16(properties, 0x4104);  // the picture, by its number in the drawing's store
    le32(properties, 1);
    le16(properties, 0x8105);  // its name, complex
    le32(properties, static_cast<std::uint32_t>(complex.size()));
    le16(properties, 0x0106);  // its flags
    le32(properties, flags);
    std::string record;
    le16(record, 3 << 4 | 3);
    le16(record, 0xF00B);
    le32(record, static_cast<std::uint32_t>(properties.size() + complex.size()));
    return record + properties + complex;
}

TEST(OutsideReferences, LinkedPicturesInDrawings)
{
    const std::string around(37, '\x5c');
    EXPECT_EQ(fill::LinkedPictureNames(around + PropertyTable(u"\\\\server\\share\\a.png", 8) + around),
              std::vector<std::u16string>{u"\\\\server\\share\\a.png"});
    EXPECT_EQ(fill::LinkedPictureNames(PropertyTable(u"C:\\a.png", 4)), std::vector<std::u16string>{u"C:\\a.png"});
    // A picture the document holds keeps the name of the file it came from as a note.
    EXPECT_EQ(fill::LinkedPictureNames(PropertyTable(u"\\\\server\\share\\a.png", 0)), std::vector<std::u16string>{});
    const std::string table = PropertyTable(u"\\\\server\\share\\a.png", 8);
    EXPECT_EQ(fill::LinkedPictureNames(table.substr(0, table.size() - 3)), std::vector<std::u16string>{});
}

TEST(OutsideReferences, RichText)
{
    struct Case {
        const char* rtf;
        Found found;
    };
    const Case cases[] = {
        {R"({\rtf1 {\field{\*\fldinst INCLUDEPICTURE "\\\\fileserver\\share\\plan.png" \\d}}})", {"\\\\fileserver\\share\\plan.png"}},
        // Split across groups and formatting, as the import joins it back.
        {R"({\rtf1 {\field{\*\fldinst INCLUDEPICTURE "\\{\b\\}{file}server\\share\\a.png"}}})", {"\\\\fileserver\\share\\a.png"}},
        // Escaped: a backslash as \'5c and as \u92 with its stand-in skipped.
        {R"({\rtf1 {\field{\*\fldinst INCLUDETEXT "\'5c\'5cserver\\share\\a.doc"}}})", {"\\\\server\\share\\a.doc"}},
        {R"({\rtf1\uc1 {\field{\*\fldinst INCLUDETEXT "\u92?\u92?server\\share\\a.doc"}}})", {"\\\\server\\share\\a.doc"}},
        {R"({\rtf1 INCLUDEPICTURE "smb://server/share/a.png"})", {"smb://server/share/a.png"}},
        {R"({\rtf1 INCLUDEPICTURE "file:////server/share/a.png"})", {"file:////server/share/a.png"}},
        {R"({\rtf1 INCLUDEPICTURE "//server/share/a.png"})", {"//server/share/a.png"}},
        {R"({\rtf1 INCLUDEPICTURE "file://%5C%5Cserver/a.png"})", {"file://%5C%5Cserver/a.png"}},
        // An embedded object's data, in hexadecimal: a linked object's path.
        {"{\\rtf1 {\\object\\objautlink{\\*\\objdata 0105000002000000"
         "5c5c7365727665725c73686172655c612e786c7300}}}",
         {"\\\\server\\share\\a.xls"}},
        // What stays here or goes to the proxy.
        {R"({\rtf1 INCLUDEPICTURE "C:\\pictures\\plan.png" INCLUDEPICTURE "file:///C:/plan.png"})", {}},
        {R"({\rtf1 INCLUDEPICTURE "file://localhost/C:/plan.png" HYPERLINK "https://rosreestr.gov.ru/" "ftp://x.org/a"})", {}},
        {R"({\rtf1 \par 1/2 and 3\\4 km, a//b})", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutsideReferences(c.rtf), c.found) << c.rtf;
}

TEST(OutsideReferences, OtherFilesHoldNone)
{
    EXPECT_EQ(OutsideReferences(""), Found{});
    EXPECT_EQ(OutsideReferences("PK\x03\x04 \\\\server\\share\\a.png"), Found{});
}

} // namespace
