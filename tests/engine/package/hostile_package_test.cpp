// Packages built to hurt: nesting that would exhaust the stack, entries that inflate without
// end or lie about their sizes, names and XML a package must not hold, saves that fail midway.
// Each is refused with one message naming the file and what is wrong, or fails cleanly.
#include "engine/engine_test_util.h"
#include "engine/package/raw_zip.h"
#include "support/sanitizers.h"

#include "package/disk_flush.h"

#include <engine/document.h>
#include <engine/errors.h>

#include <cerrno>
#include <cstring>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <functional>
#include <new>

using namespace engine_test;
using engine::Document;
using ::testing::HasSubstr;

namespace {

std::string Repeat(std::string_view text, int times) {
    std::string out;
    out.reserve(text.size() * times);
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

#ifdef _WIN32
using AddressSpace = size_t;

// Windows has no limit a process can set on its own address space: `body` runs in this process,
// so these tests check what is reported, and the Linux build checks that it takes little memory.
std::string InChild(AddressSpace, const std::function<std::string()>& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& error) {
        return std::string("escaped: ") + error.what();
    }
}
#else
using AddressSpace = rlim_t;

// Runs `body` in a child process held to `address_space` bytes of memory (not under
// AddressSanitizer, which needs far more address space itself) and returns what it
// returned, "out of memory" when it ran out, or how the child ended when it did not report.
std::string InChild(AddressSpace address_space, const std::function<std::string()>& body) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{address_space, address_space};
        if (!testing_support::kAddressSanitizer)
            setrlimit(RLIMIT_AS, &limit);
        std::string result;
        try {
            result = body();
        } catch (const std::bad_alloc&) {
            result = "out of memory";
        } catch (const std::exception& error) {
            result = std::string("escaped: ") + error.what();
        }
        ssize_t ignored = write(pipe_ends[1], result.data(), result.size());
        (void)ignored;
        _exit(0);
    }
    close(pipe_ends[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<size_t>(got));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return result;
}
#endif

// The message Document::Load gives for `file`, or "loaded" when it loads.
std::string LoadMessage(const std::filesystem::path& file) {
    try {
        Document::Load(file);
        return "loaded";
    } catch (const engine::LoadError& error) {
        return error.what();
    }
}

constexpr AddressSpace kOneGigabyte = AddressSpace{1} << 30;

class HostilePackageTest : public ::testing::Test {
protected:
    TempDir dir_;
    std::filesystem::path file_ = dir_ / "hostile.docx";
};

TEST_F(HostilePackageTest, DeepNestingIsRefusedAtLoadWithoutExhaustingTheStack) {
    const int deep = 100000;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"content controls", Repeat("<w:sdt><w:sdtContent>", deep) + "<w:p/>" + Repeat("</w:sdtContent></w:sdt>", deep)},
        {"custom XML", Repeat("<w:customXml>", deep) + "<w:p/>" + Repeat("</w:customXml>", deep)},
        {"hyperlinks", "<w:p>" + Repeat("<w:hyperlink>", deep) + "<w:r><w:t>x</w:t></w:r>" + Repeat("</w:hyperlink>", deep) + "</w:p>"},
        {"inline content controls",
         "<w:p>" + Repeat("<w:sdt><w:sdtContent>", deep) + "<w:r><w:t>x</w:t></w:r>" + Repeat("</w:sdtContent></w:sdt>", deep) + "</w:p>"},
    };
    for (const auto& [what, body] : cases) {
        raw_zip::Write(file_, raw_zip::MinimalPackage(body));
        EXPECT_EQ(InChild(kOneGigabyte, [&] { return LoadMessage(file_); }),
                  file_.string() + ": refused: word/document.xml nests elements more than 1000 deep")
            << what;
    }
}

// The bound holds in every subtree: nesting after a shallow paragraph is counted from the body,
// up to the last level allowed and one past it.
TEST_F(HostilePackageTest, NestingIsBoundedInEverySubtree) {
    for (const int levels : {999, 1000}) {
        raw_zip::Write(file_, raw_zip::MinimalPackage(P("first") + Repeat("<w:sdt>", levels) + Repeat("</w:sdt>", levels) + P("last")));
        EXPECT_EQ(LoadMessage(file_),
                  levels == 999 ? "loaded" : file_.string() + ": refused: word/document.xml nests elements more than 1000 deep")
            << levels;
    }
}

TEST_F(HostilePackageTest, NestingWithinTheBoundIsFilledAndSaved) {
    const int deep = 300;
    const std::string body = Repeat("<w:sdt><w:sdtContent>", deep) + "<w:p>" + Repeat("<w:hyperlink>", deep) +
                             R"(<w:r><w:t>a</w:t></w:r><w:bookmarkStart w:id="1" w:name="b"/><w:bookmarkEnd w:id="1"/>)" +
                             Repeat("</w:hyperlink>", deep) + "</w:p>" + Repeat("</w:sdtContent></w:sdt>", deep);
    raw_zip::Write(file_, raw_zip::MinimalPackage(body));
    auto document = Document::Load(file_);
    document->BookmarkInsertAfter("b", "z");
    document->SelectBookmark("b");
    document->Selection().TypeText("y");
    document->Save(dir_ / "out.docx");
    EXPECT_THAT(Document::Load(dir_ / "out.docx")->Outline(), ::testing::ElementsAre(::testing::StartsWith("P a")));
    EXPECT_THAT(Document::Load(dir_ / "out.docx")->MainPartXml(), HasSubstr(">z<"));
}

TEST_F(HostilePackageTest, ZipBombIsRefusedEarlyWithLittleMemory) {
    // Two gigabytes of spaces as the main part, deflated to about two megabytes.
    auto entries = raw_zip::MinimalPackage("");
    entries[1] = raw_zip::Repeated("word/document.xml", std::string(1 << 20, ' '), 2048);
    raw_zip::Write(file_, entries);
    EXPECT_EQ(InChild(kOneGigabyte / 4, [&] { return LoadMessage(file_); }),
              file_.string() + ": refused: entry \"word/document.xml\" inflates more than 1000 times its compressed size, as no document part does");
}

// A megabyte of text that deflates about 180-fold: too little for the ratio bound.
std::string ModeratelyCompressible() {
    std::string chunk(1 << 20, 'a');
    for (size_t i = 0; i < chunk.size(); i += 500) chunk[i] = static_cast<char>('0' + (i / 500) % 10);
    return chunk;
}

TEST_F(HostilePackageTest, EntryPastTheSizeLimitIsRefused) {
    auto entries = raw_zip::MinimalPackage("");
    entries.push_back(raw_zip::Repeated("word/media/big.bin", ModeratelyCompressible(), 513));
    raw_zip::Write(file_, entries);
    EXPECT_EQ(LoadMessage(file_), file_.string() + ": refused: entry \"word/media/big.bin\" holds more than 512 MB uncompressed");
}

TEST_F(HostilePackageTest, PackagePastTheTotalLimitIsRefused) {
    auto entries = raw_zip::MinimalPackage("");
    const raw_zip::Entry part = raw_zip::Repeated("", ModeratelyCompressible(), 400);
    for (const char* name : {"word/media/a.bin", "word/media/b.bin", "word/media/c.bin"}) {
        entries.push_back(part);
        entries.back().name = name;
    }
    raw_zip::Write(file_, entries);
    EXPECT_EQ(LoadMessage(file_), file_.string() + ": refused: entry \"word/media/c.bin\" takes the package past 1024 MB uncompressed");
}

TEST_F(HostilePackageTest, SizesClaimedByHeadersAreNeverAllocated) {
    for (std::uint64_t claimed : {std::uint64_t{0xFFFFFFF0}, std::uint64_t{16} << 30}) {
        auto entries = raw_zip::MinimalPackage(P("small"));
        entries[1].size = claimed;
        raw_zip::Write(file_, entries);
        EXPECT_EQ(InChild(kOneGigabyte / 4, [&] {
                      auto outline = Document::Load(file_)->Outline();
                      return outline.empty() ? std::string() : outline.front();
                  }),
                  "P small")
            << claimed;
    }
}

TEST_F(HostilePackageTest, MalformedPackagesAreRefusedNamingTheEntry) {
    const std::string doctype = R"(<?xml version="1.0"?><!-- made by hand --><!DOCTYPE x [<!ENTITY e "boom">]>)";
    const std::string document_with_doctype =
        doctype + R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t>&e;</w:t></w:r></w:p></w:body></w:document>)";
    std::string utf16;
    for (char c : std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?><!DOCTYPE x><w:styles/>")) utf16 += std::string{c, '\0'};
    auto with = [](std::vector<raw_zip::Entry> extra) {
        auto entries = raw_zip::MinimalPackage(P("x"));
        entries.insert(entries.end(), extra.begin(), extra.end());
        return entries;
    };
    raw_zip::Entry encrypted = raw_zip::Stored("word/styles.xml", "<w:styles/>");
    encrypted.flags = 1;
    const std::vector<std::tuple<std::string, std::vector<raw_zip::Entry>, std::string>> cases = {
        {"duplicate", with({raw_zip::Stored("word/styles.xml", "<a/>"), raw_zip::Stored("word/styles.xml", "<b/>")}),
         "entry \"word/styles.xml\" appears more than once"},
        {"duplicate in another case", with({raw_zip::Stored("word/Styles.xml", "<a/>"), raw_zip::Stored("word/styles.XML", "<b/>")}),
         "entry \"word/styles.XML\" appears more than once"},
        {"parent step", with({raw_zip::Stored("word/../../evil.xml", "<a/>")}), "entry \"word/../../evil.xml\" escapes the package"},
        {"backslash parent step", with({raw_zip::Stored("..\\evil.bin", "x")}), "entry \"..\\evil.bin\" escapes the package"},
        {"absolute", with({raw_zip::Stored("/etc/evil.xml", "<a/>")}), "entry \"/etc/evil.xml\" escapes the package"},
        {"drive", with({raw_zip::Stored("C:/evil.xml", "<a/>")}), "entry \"C:/evil.xml\" escapes the package"},
        {"name not UTF-8", with({raw_zip::Stored("word/st\xF4les.xml", "<a/>")}),
         "entry \"word/st\xF4les.xml\" has a name that is not UTF-8"},
        // Found by the package fuzzer: "[Content_Types].xml" cut to "[\x03" loaded, then the
        // save failed ("Invalid argument") and the fill was lost.
        {"control character in a name", with({raw_zip::Stored("word/st\x03les.xml", "<a/>")}),
         "entry \"word/st\x03les.xml\" has a control character in its name"},
        {"encrypted", with({encrypted}), "entry \"word/styles.xml\" is encrypted"},
        {"doctype in the main part", {raw_zip::MinimalPackage("")[0], raw_zip::Stored("word/document.xml", document_with_doctype)},
         "entry \"word/document.xml\" holds a document type declaration (DOCTYPE), which packages must not contain"},
        {"doctype in relationships", with({raw_zip::Stored("_rels/.rels", doctype + "<Relationships/>")}),
         "entry \"_rels/.rels\" holds a document type declaration"},
        {"doctype in content types",
         {raw_zip::Stored("[Content_Types].xml", doctype + "<Types/>"), raw_zip::MinimalPackage(P("x"))[1]},
         "entry \"[Content_Types].xml\" holds a document type declaration"},
        {"doctype in UTF-16", with({raw_zip::Stored("word/styles.xml", "\xFF\xFE" + utf16)}),
         "entry \"word/styles.xml\" holds a document type declaration"},
    };
    for (const auto& [what, entries, message] : cases) {
        raw_zip::Write(file_, entries);
        EXPECT_THAT(LoadMessage(file_), ::testing::StartsWith(file_.string() + ": refused: " + message)) << what;
    }
}

// A deflated part is inflated in one call into room of the size its header declares. A header
// declaring another size, or bytes that do not inflate, are read as they always were: the part
// whole, or the entry refused as damaged; the part after it is inflated in one call as ever
// (its checksum checked).
TEST_F(HostilePackageTest, ADeclaredSizeOtherThanTheTrueOneChangesNothing) {
    const std::string styles = "<w:styles>" + std::string(3000, ' ') + "</w:styles>";
    for (const std::int64_t off_by : {-1, 1, -200, 5000}) {
        auto entries = raw_zip::MinimalPackage(P("declared"));
        entries[1].size = static_cast<std::uint64_t>(static_cast<std::int64_t>(entries[1].size) + off_by);
        entries.push_back(raw_zip::Deflated("word/styles.xml", styles));
        raw_zip::Write(file_, entries);
        EXPECT_EQ(LoadMessage(file_), "loaded") << off_by;
        EXPECT_THAT(Document::Load(file_)->Outline(), ::testing::ElementsAre("P declared")) << off_by;
    }
    auto entries = raw_zip::MinimalPackage(P("damaged"));
    entries[1].stored[0] = static_cast<char>(0x07);  // a block of the reserved type
    raw_zip::Write(file_, entries);
    EXPECT_THAT(LoadMessage(file_), ::testing::StartsWith(file_.string() + ": damaged package: entry \"word/document.xml\": "));
}

// A long main part the scanner gives up on late, after giving back the pages it had read, is
// read again from the file by expat: what loads is the whole part, and a fault that late is
// reported in expat's words.
TEST_F(HostilePackageTest, ALongMainPartGivenUpOnLateIsReadAgainFromTheFile) {
    std::string body;
    size_t paragraphs = 0;
    for (; body.size() < (size_t{12} << 20); ++paragraphs) body += P("\xD1\x82\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82");
    raw_zip::Write(file_, raw_zip::MinimalPackage(body + "<w:p><w:r><\xD0\xB6/><w:t>last</w:t></w:r></w:p>"));
    const std::vector<std::string> outline = Document::Load(file_)->Outline();
    ASSERT_EQ(outline.size(), paragraphs + 1);
    EXPECT_EQ(outline.front(), "P \xD1\x82\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82");
    EXPECT_EQ(outline.back(), "P last");
    raw_zip::Write(file_, raw_zip::MinimalPackage(body + "<w:p>"));
    EXPECT_THAT(LoadMessage(file_), ::testing::StartsWith(file_.string() + ": word/document.xml is not well-formed XML: mismatched tag at offset "));
}

// An entry whose bytes do not give the checksum its headers record is damaged, stored or
// deflated.
TEST_F(HostilePackageTest, AnEntryWhoseChecksumDiffersIsDamaged) {
    for (std::size_t index : {0, 1}) {
        auto entries = raw_zip::MinimalPackage(P("x"));
        entries[index].crc ^= 1;
        raw_zip::Write(file_, entries);
        EXPECT_EQ(LoadMessage(file_), file_.string() + ": damaged package: entry \"" + entries[index].name + "\": CRC error");
    }
}

// Found by the package fuzzer: a header claiming a gigabyte of compressed bytes for a stream
// that ends within the file loaded, and its save failed ("Premature end of file") when the
// entry was copied as stored. It is damaged at load now; bytes that are there after the stream
// stay acceptable.
TEST_F(HostilePackageTest, CompressedBytesClaimedPastTheEndOfTheFileAreDamaged) {
    for (const std::uint32_t claim : {std::uint32_t{1} << 30, std::uint32_t{0}}) {
        auto entries = raw_zip::MinimalPackage(P("x"));
        raw_zip::Entry styles = raw_zip::Deflated("word/styles.xml", "<w:styles/>");
        if (claim) styles.stored_claim = claim;
        else styles.stored += std::string(100, '\0');  // after the stream's end, but there
        entries.push_back(styles);
        raw_zip::Write(file_, entries);
        if (claim) {
            EXPECT_THAT(LoadMessage(file_), ::testing::StartsWith(file_.string() + ": damaged package: entry \"word/styles.xml\": "));
        } else {
            EXPECT_EQ(LoadMessage(file_), "loaded");
            auto document = Document::Load(file_);
            document->Selection().TypeText("y");
            const std::filesystem::path saved = dir_ / "saved.docx";
            document->Save(saved);
            EXPECT_EQ(LoadMessage(saved), "loaded");
        }
    }
}

TEST_F(HostilePackageTest, EntitiesAreNeitherExpandedNorFetched) {
    // A thousand-fold expansion and an external file: the declaration is refused before any of it.
    std::ofstream(dir_ / "secret.txt") << "secret";
    const std::string body = R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t>&lol3;&ext;</w:t></w:r></w:p></w:body></w:document>)";
    const std::string declaration = "<!DOCTYPE w:document [<!ENTITY lol \"lol\"><!ENTITY lol2 \"" + Repeat("&lol;", 10) +
                                    "\"><!ENTITY lol3 \"" + Repeat("&lol2;", 10) + "\"><!ENTITY ext SYSTEM \"file://" +
                                    (dir_ / "secret.txt").string() + "\">]>";
    auto entries = raw_zip::MinimalPackage("");
    entries[1] = raw_zip::Stored("word/document.xml", declaration + body);
    raw_zip::Write(file_, entries);
    EXPECT_THAT(LoadMessage(file_), HasSubstr("entry \"word/document.xml\" holds a document type declaration"));
    // A declaration that is only text inside a comment is no declaration; the entities it
    // would have declared are undefined, so the part is not well-formed.
    entries[1] = raw_zip::Stored("word/document.xml", "<!-- <!DOCTYPE x> -->" + body);
    raw_zip::Write(file_, entries);
    EXPECT_THAT(LoadMessage(file_), HasSubstr("is not well-formed XML: undefined entity"));
    entries[1] = raw_zip::Stored("word/document.xml", "<!-- <!DOCTYPE x> -->" + body.substr(0, body.find("&lol3;")) + "x</w:t></w:r></w:p></w:body></w:document>");
    raw_zip::Write(file_, entries);
    EXPECT_THAT(Document::Load(file_)->MainPartXml(), HasSubstr("<w:t>x</w:t>"));
}

TEST_F(HostilePackageTest, ParsedPartsOtherThanTheMainOneAreBoundToo) {
    // The target's relationships are parsed only when a paste from another document needs them;
    // they meet the same bound as the main part, and the paste fails instead of crashing.
    const std::string relationships_open = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    auto target_entries = raw_zip::MinimalPackage(P("x"));
    target_entries.push_back(raw_zip::Stored("word/_rels/document.xml.rels",
                                             relationships_open + Repeat("<a>", 2000) + Repeat("</a>", 2000) + "</Relationships>"));
    raw_zip::Write(file_, target_entries);
    auto source_entries = raw_zip::MinimalPackage(
        R"(<w:p><w:hyperlink r:id="rId8"><w:r><w:t>site</w:t></w:r></w:hyperlink></w:p>)" + P("y"));
    source_entries.push_back(raw_zip::Stored(
        "word/_rels/document.xml.rels",
        relationships_open +
            R"(<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="https://example.org/" TargetMode="External"/></Relationships>)"));
    raw_zip::Write(dir_ / "source.docx", source_entries);

    auto target = Document::Load(file_);
    auto source = Document::Load(dir_ / "source.docx");
    source->Select();
    source->Selection().Copy();
    try {
        target->Selection().Paste();
        ADD_FAILURE() << "pasted";
    } catch (const engine::Error& error) {
        EXPECT_STREQ(error.what(), "word/_rels/document.xml.rels cannot be read: it nests elements more than 1000 deep");
    }
}

// Saves that fail: one message naming the file, no temporary file left, what was there kept.
class FailingSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Text that deflates poorly, so that the package passes the few kilobytes a limit allows.
        std::string text;
        for (unsigned i = 1; text.size() < 40000; i = i * 1103515245u + 12345u) text += static_cast<char>('a' + (i >> 16) % 26);
        document_ = Document::FromBodyXml(P(text));
        std::ofstream(earlier_, std::ios::binary) << "earlier output";
    }
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / "")) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string SaveMessage(const std::filesystem::path& file) const {
        try {
            document_->Save(file);
            return "saved";
        } catch (const engine::Error& error) {
            return error.what();
        }
    }

    TempDir dir_;
    std::filesystem::path earlier_ = dir_ / "out.docx";
    std::unique_ptr<Document> document_;
};

TEST_F(FailingSaveTest, OverAFolderReportsWhyTheRenameFailed) {
    std::filesystem::create_directory(dir_ / "folder.docx");
    std::ofstream(dir_ / "folder.docx" / "inside") << "kept";
    EXPECT_EQ(SaveMessage(dir_ / "folder.docx"), (dir_ / "folder.docx").string() + ": cannot be written: Is a directory");
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"folder.docx", "out.docx"}));
    std::ifstream in(earlier_);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier output");
}

#ifndef _WIN32
// Windows has no file-size limit a process can set on itself.
TEST_F(FailingSaveTest, PastTheFileSizeLimitKeepsTheEarlierOutput) {
    // What a full disk does midway, with a limit a child can set: the write fails partway.
    EXPECT_EQ(InChild(kOneGigabyte, [&] {
                  const rlimit limit{4096, 4096};
                  setrlimit(RLIMIT_FSIZE, &limit);
                  return SaveMessage(earlier_);
              }),
              earlier_.string() + ": cannot be written: File too large");
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"out.docx"}));
    std::ifstream in(earlier_);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier output");
}

#endif

// The disk flushes a save makes, in order, with what the output's name held at each; one of
// them may be made to fail.
struct RecordingFlush : engine::DiskFlush {
    explicit RecordingFlush(std::filesystem::path output) : output_(std::move(output)) { engine::UseDiskFlush(this); }
    ~RecordingFlush() override { engine::UseDiskFlush(nullptr); }
    std::string Held() const {
        std::ifstream in(output_, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        return bytes.rfind("PK", 0) == 0 ? "new" : bytes;
    }
    int File(std::FILE* file) override {
        calls.push_back("file, output " + Held());
        return failing == "file" ? EIO : system_.File(file);
    }
    int Folder(const std::filesystem::path& folder) override {
        calls.push_back("folder " + folder.filename().string() + ", output " + Held());
        return failing == "folder" ? EIO : system_.Folder(folder);
    }
    std::vector<std::string> calls;
    std::string failing;

private:
    std::filesystem::path output_;
    engine::DiskFlush& system_ = engine::SystemDiskFlush();
};

// The new file is on the disk before it takes the output's name, and the rename after.
TEST_F(FailingSaveTest, TheFileIsFlushedBeforeTheRenameAndTheFolderAfter) {
    RecordingFlush flush(earlier_);
    EXPECT_EQ(SaveMessage(earlier_), "saved");
    EXPECT_EQ(flush.calls, (std::vector<std::string>{"file, output earlier output",
                                                     "folder " + earlier_.parent_path().filename().string() + ", output new"}));
}

// A flush that fails is reported as a failed write: before the rename it leaves the earlier
// output and nothing beside it.
TEST_F(FailingSaveTest, AFailedFlushIsAFailedWrite) {
    RecordingFlush flush(earlier_);
    flush.failing = "file";
    EXPECT_EQ(SaveMessage(earlier_), earlier_.string() + ": cannot be written: " + std::strerror(EIO));
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"out.docx"}));
    EXPECT_EQ(flush.Held(), "earlier output");
    flush.failing = "folder";
    EXPECT_EQ(SaveMessage(earlier_), earlier_.string() + ": cannot be written: " + std::strerror(EIO));
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"out.docx"}));
}

TEST_F(FailingSaveTest, IntoAMissingFolderNamesTheFile) {
    EXPECT_EQ(SaveMessage(dir_ / "missing" / "x.docx"), (dir_ / "missing" / "x.docx").string() + ": cannot be written: No such file or directory");
}

} // namespace
