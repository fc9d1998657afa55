// Writing packages: what no fill touched goes back as it was stored, large parts are written
// whole, and the trees' memory regions hand back what they are given.
#include "engine/engine_test_util.h"
#include "engine/package/raw_zip.h"

#include "package/deflated_bytes.h"
#include "xml/xml.h"

#include <engine/document.h>

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <random>

using namespace engine_test;
using engine::Document;

namespace {

// The bytes of every entry of a zip as stored (still compressed), by name.
std::map<std::string, std::string> StoredBytes(const std::filesystem::path& file) {
    int error = 0;
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(ZipFileName(file).c_str(), ZIP_RDONLY, &error), &zip_discard);
    if (!archive) throw std::runtime_error("cannot open " + file.string());
    std::map<std::string, std::string> entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive.get(), 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive.get(), i, 0, &stat);
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(zip_fopen_index(archive.get(), i, ZIP_FL_COMPRESSED), &zip_fclose);
        std::string bytes(stat.comp_size, '\0');
        if (zip_fread(entry.get(), bytes.data(), bytes.size()) != static_cast<zip_int64_t>(bytes.size())) throw std::runtime_error("short read");
        entries[stat.name] = bytes;
    }
    return entries;
}

std::string Inflate(const engine::DeflatedBytes& deflated) {
    std::string out(deflated.size, '\0');
    z_stream stream{};
    inflateInit2(&stream, -MAX_WBITS);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.stream.data()));
    stream.avail_in = static_cast<uInt>(deflated.stream.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return status == Z_STREAM_END && stream.total_out == out.size() ? out : "(does not inflate to its size)";
}

} // namespace

// Streams no deflater of ours would produce (blocks ended by a full flush, then an empty final
// block) come back byte for byte: a part the fill did not touch is copied, not deflated anew;
// the main part, edited, is written from its tree.
TEST(PackageWriting, EntriesNoFillTouchedAreCopiedAsStored) {
    TempDir dir;
    std::vector<raw_zip::Entry> entries = raw_zip::MinimalPackage(T({{"a", "b"}}));
    entries.push_back(raw_zip::Repeated("word/styles.xml", "<w:styles/>", 1));
    entries.push_back(raw_zip::Repeated("customXml/item1.xml", "<root>  kept </root>", 3));
    raw_zip::Write(dir / "in.docx", entries);

    auto document = Document::Load(dir / "in.docx");
    document->SelectCell(1, 1, 2);
    document->Selection().TypeText("new");
    document->Save(dir / "out.docx");

    const auto before = StoredBytes(dir / "in.docx");
    const auto after = StoredBytes(dir / "out.docx");
    EXPECT_EQ(after.at("word/styles.xml"), before.at("word/styles.xml"));
    EXPECT_EQ(after.at("customXml/item1.xml"), before.at("customXml/item1.xml"));
    EXPECT_NE(after.at("word/document.xml"), before.at("word/document.xml"));
    EXPECT_EQ(Document::Load(dir / "out.docx")->CellText(1, 1, 2), "new");
    // An entry stored uncompressed is still readable once deflated.
    EXPECT_EQ(EntryOf(ReadZip(dir / "out.docx"), "[Content_Types].xml"), entries[0].stored);
}

// A folder entry comes back under its name, empty and stored, and takes no deflater.
TEST(PackageWriting, AFolderIsWrittenBackEmptyAndStored) {
    TempDir dir;
    std::vector<raw_zip::Entry> entries = raw_zip::MinimalPackage(P("text"));
    entries.insert(entries.begin() + 1, raw_zip::Stored("word/", ""));
    raw_zip::Write(dir / "in.docx", entries);
    Document::Load(dir / "in.docx")->Save(dir / "out.docx");

    int error = 0;
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(ZipFileName(dir / "out.docx").c_str(), ZIP_RDONLY, &error),
                                                           &zip_discard);
    ASSERT_TRUE(archive);
    zip_stat_t folder;
    ASSERT_EQ(zip_stat(archive.get(), "word/", 0, &folder), 0);
    EXPECT_EQ(folder.comp_method, ZIP_CM_STORE);
    EXPECT_EQ(folder.size, 0u);
    EXPECT_EQ(folder.comp_size, 0u);
    // The entry stored uncompressed beside it is deflated still.
    zip_stat_t types;
    ASSERT_EQ(zip_stat(archive.get(), "[Content_Types].xml", 0, &types), 0);
    EXPECT_EQ(types.comp_method, ZIP_CM_DEFLATE);
    EXPECT_EQ(Document::Load(dir / "out.docx")->Outline(), Document::Load(dir / "in.docx")->Outline());
}

// A part of several megabytes (many pieces of serialized text) is serialized,
// compressed and written whole, as the tree says.
TEST(PackageWriting, ALargePartIsWrittenWhole) {
    TempDir dir;
    std::string body;
    for (int i = 0; i < 40000; ++i) body += P("строка " + std::to_string(i));
    raw_zip::Write(dir / "in.docx", raw_zip::MinimalPackage(body));
    auto document = Document::Load(dir / "in.docx");
    document->Select();
    document->Selection().EndKey(engine::Unit::Story);
    document->Selection().TypeText("end");
    document->Save(dir / "out.docx");

    const std::string saved = EntryOf(ReadZip(dir / "out.docx"), "word/document.xml");
    EXPECT_GT(saved.size(), size_t{2} << 20);  // many pieces of serialized text, each compressed as it came
    EXPECT_EQ(saved, document->MainPartXml());
}

// Text compressed a chunk at a time inflates as one stream to what was written, however the
// chunks end: on any bit of their last byte, in stored blocks (noise), amid a piece written whole.
TEST(DeflatingWriter, JoinsItsChunksIntoOneStream) {
    std::mt19937 random(7);
    std::string noise(200'000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string xml;
    for (int i = 0; i < 20'000; ++i) xml += "<w:t>" + std::to_string(i * 7919 % 1009) + "</w:t>";
    const struct {
        size_t chunk;
        std::string text;
    } cases[] = {
        {1, "ab"},
        {7, xml.substr(0, 20'000)},
        {1000, xml.substr(0, 60'000)},
        {4096, noise},
        {100'000, noise + xml + noise},
        {1 << 20, xml},
    };
    for (const auto& c : cases) {
        for (const size_t piece : {size_t{777}, c.text.size()}) {
            engine::DeflatingWriter writer(c.chunk);
            for (size_t at = 0; at < c.text.size(); at += piece) writer.write(c.text.data() + at, std::min(piece, c.text.size() - at));
            const engine::DeflatedBytes deflated = writer.Finish();
            EXPECT_EQ(deflated.crc, raw_zip::Crc(c.text));
            EXPECT_EQ(Inflate(deflated), c.text) << "chunk " << c.chunk << ", piece " << piece;
        }
    }
    EXPECT_EQ(Inflate(engine::DeflatingWriter(16).Finish()), "");
}

TEST(DeflatedBytes, InflateToWhatWasGivenWithItsChecksum) {
    for (const std::string& text : {std::string(), std::string("a"), std::string(5'000'000, 'x') + "tail"}) {
        const engine::DeflatedBytes deflated = engine::Deflate(text);
        EXPECT_EQ(deflated.size, text.size());
        EXPECT_EQ(deflated.crc, raw_zip::Crc(text));
        EXPECT_EQ(Inflate(deflated), text) << text.size();
    }
    engine::XmlDocument tree;
    engine::Node root = tree.append_child("root");
    for (int i = 0; i < 100000; ++i) root.append_child("item").append_attribute("n") = i;
    EXPECT_EQ(Inflate(engine::DeflateXml(tree)), engine::Serialize(tree));
}

