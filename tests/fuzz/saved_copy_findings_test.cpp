// The package target's oracle: a saved copy is checked whenever a file of it differs from the
// package's, and then only what the copy added is a finding; a copy holding the package's files
// as they were, its folders emptied, adds nothing.
#include "fuzz/structural_oracle.h"
#include "fuzz/zip_layout.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A file or folder of a test zip, its bytes stored as they are (method 0) or as deflate's
// stored blocks (method 8).
struct File {
    std::string name;
    std::string bytes;
    std::uint16_t method = 0;
};

std::string Zip(const std::vector<File>& files)
{
    std::vector<std::string> streams;
    for (const File& file : files)
        streams.push_back(file.method == 8 ? fuzzing::StoredBlocks(file.bytes) : file.bytes);
    std::vector<fuzzing::ZipEntry> entries;
    for (std::size_t i = 0; i < files.size(); ++i) {
        fuzzing::ZipEntry entry;
        entry.name = files[i].name;
        entry.method = files[i].method;
        entry.crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(files[i].bytes.data()), static_cast<uInt>(files[i].bytes.size())));
        entry.size = static_cast<std::uint32_t>(files[i].bytes.size());
        entry.stored = streams[i];
        entries.push_back(entry);
    }
    return fuzzing::WriteZipLayout(entries);
}

const std::string kContentTypes =
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/></Types>)";
const std::string kRelationships =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)";

// A main part whose body holds these bookmark starts, none of them ended.
std::string MainPart(const std::vector<int>& unended)
{
    std::string body;
    for (int id : unended)
        body += R"(<w:bookmarkStart w:id=")" + std::to_string(id) + R"(" w:name="b)" + std::to_string(id) + R"("/>)";
    return R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p/>)" + body +
           "</w:body></w:document>";
}

// The package: its main part's bookmark 1 already unended, and a folder holding bytes.
std::vector<File> Package()
{
    return {{"[Content_Types].xml", kContentTypes}, {"_rels/.rels", kRelationships}, {"word/", "held"},
            {"word/document.xml", MainPart({1}), 8}};
}

TEST(SavedCopyFindings, FilesAsTheyWereInAnyOrderWithFoldersEmptiedAddNothing)
{
    std::vector<File> copy = Package();
    copy[2].bytes.clear();
    std::reverse(copy.begin(), copy.end());
    EXPECT_EQ(fuzzing::SavedCopyFindings(Zip(Package()), Zip(copy)), std::vector<std::string>{});
}

TEST(SavedCopyFindings, AChangedFileIsCheckedAndOnlyItsNewFaultFound)
{
    std::vector<File> copy = Package();
    copy[3].bytes = MainPart({1, 2});
    EXPECT_EQ(fuzzing::SavedCopyFindings(Zip(Package()), Zip(copy)),
              std::vector<std::string>{"word/document.xml: bookmark 2 starts and never ends"});
}

TEST(SavedCopyFindings, AFileStoredAnotherWayHoldsTheSameBytesAndAddsNothing)
{
    std::vector<File> copy = Package();
    copy[3].method = 0;
    copy[2].bytes.clear();
    EXPECT_EQ(fuzzing::SavedCopyFindings(Zip(Package()), Zip(copy)), std::vector<std::string>{});
}

TEST(SavedCopyFindings, ALostFileIsFound)
{
    std::vector<File> copy = Package();
    copy.erase(copy.begin());
    EXPECT_EQ(fuzzing::SavedCopyFindings(Zip(Package()), Zip(copy)), std::vector<std::string>{"[Content_Types].xml: missing"});
}

TEST(SavedCopyFindings, ACopyThatIsNoZipIsOneFindingAndAPackageThatIsNoneExcusesAll)
{
    const auto findings = fuzzing::SavedCopyFindings(Zip(Package()), "no zip");
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].rfind("the saved copy: cannot be opened as a zip", 0), 0u) << findings[0];
    EXPECT_EQ(fuzzing::SavedCopyFindings("no zip", Zip(Package())), std::vector<std::string>{});
}

} // namespace
