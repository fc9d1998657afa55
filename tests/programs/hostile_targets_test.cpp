// The programs on targets built to hurt and on output that cannot be written: one line on
// standard error naming the file, a non-zero status, no temporary file, and the template and
// any earlier output as they were.
#include "engine/package/raw_zip.h"
#include "support/sanitizers.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

namespace {

using namespace testing_support;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

const fs::path kExample = fs::path(FILL_SOURCE_DIR) / "examples" / "lot_bookmarks";

std::string Repeat(std::string_view text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// fill-lot-bookmarks on lot.txt beside lot.doc in `folder`, after the shell commands `setup`
// (such as "ulimit -f 4;") and through `launcher` (such as setpriv); output is captured in `scratch`.
ProgramRun RunLotBookmarks(const fs::path& folder, const fs::path& scratch, const std::string& setup = "",
                           const std::string& launcher = "")
{
    const fs::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
    const std::string command = "bash -c '" + setup + " exec " + launcher + " \"" + std::string(FILL_BIN_DIR) + "/fill-lot-bookmarks\" \"" +
                                (folder / "lot.txt").string() + "\"' >'" + out.string() + "' 2>'" + err.string() + "'";
    ProgramRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadBytes(out);
    run.err = ReadBytes(err);
    return run;
}

class HostileTargetTest : public ::testing::Test {
protected:
    void SetUp() override { fs::copy_file(kExample / "lot_bookmarks.txt", folder_ / "lot.txt"); }

    // Expects the run to have stopped with one line naming `file` and holding `what`.
    static void ExpectOneLine(const ProgramRun& run, const fs::path& file, const std::string& what)
    {
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_THAT(run.err, HasSubstr(file.string())) << run.err;
        EXPECT_THAT(run.err, HasSubstr(what)) << run.err;
    }

    TempDir folder_;
    TempDir scratch_;
    fs::path target_ = folder_ / "lot.doc";
    fs::path filled_ = folder_ / "lot.filled.docx";
};

TEST_F(HostileTargetTest, RefusedBeforeAnyWorkWithNothingWritten)
{
    auto bomb = raw_zip::MinimalPackage("");
    bomb[1] = raw_zip::Repeated("word/document.xml", std::string(1 << 20, ' '), 2048);
    auto duplicate = raw_zip::MinimalPackage("<w:p/>");
    duplicate.push_back(duplicate[1]);
    auto doctype = raw_zip::MinimalPackage("<w:p/>");
    doctype[0] = raw_zip::Stored(doctype[0].name, "<!DOCTYPE Types>" + doctype[0].stored.substr(doctype[0].stored.find("?>") + 2));
    const std::vector<std::tuple<std::string, std::vector<raw_zip::Entry>, std::string>> cases = {
        {"nesting", raw_zip::MinimalPackage(Repeat("<w:sdt><w:sdtContent>", 100000) + "<w:p/>" + Repeat("</w:sdtContent></w:sdt>", 100000)),
         "word/document.xml nests elements more than 1000 deep"},
        {"zip bomb", bomb, "entry \"word/document.xml\" inflates more than 1000 times its compressed size"},
        {"duplicate", duplicate, "entry \"word/document.xml\" appears more than once"},
        {"doctype", doctype, "entry \"[Content_Types].xml\" holds a document type declaration"},
    };
    for (const auto& [what, entries, message] : cases) {
        SCOPED_TRACE(what);
        raw_zip::Write(target_, entries);
        const ProgramRun run = RunLotBookmarks(folder_.path(), scratch_.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        ExpectOneLine(run, target_, message);
        EXPECT_EQ(Names(folder_.path()), (std::vector<std::string>{"lot.doc", "lot.txt"}));
    }
}

TEST_F(HostileTargetTest, OutOfMemoryNamesTheFileAndTheStep)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves, and reports running out itself";
    // A 300 MB entry (within the limits) under a 200 MB address-space limit.
    std::string chunk(1 << 20, 'a');
    for (size_t i = 0; i < chunk.size(); i += 500)
        chunk[i] = static_cast<char>('0' + (i / 500) % 10);
    auto entries = raw_zip::MinimalPackage("<w:p/>");
    entries.push_back(raw_zip::Repeated("word/media/large.bin", chunk, 300));
    raw_zip::Write(target_, entries);
    const ProgramRun run = RunLotBookmarks(folder_.path(), scratch_.path(), "ulimit -v 200000;");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "fill-lot-bookmarks: " + target_.string() + ": out of memory while opening the document\n");
    EXPECT_EQ(Names(folder_.path()), (std::vector<std::string>{"lot.doc", "lot.txt"}));
}

class UnwritableOutputTest : public HostileTargetTest {
protected:
    void SetUp() override
    {
        HostileTargetTest::SetUp();
        fs::copy_file(kExample / "lot_bookmarks.doc", target_);
        template_ = ReadBytes(target_);
    }

    // Expects a failed write of the filled copy: status 2, one line naming it, no temporary
    // file, the template unchanged.
    void ExpectFailedWrite(const ProgramRun& run, const std::string& reason, const std::vector<std::string>& names)
    {
        EXPECT_EQ(run.status, 2);
        ExpectOneLine(run, filled_, "cannot be written: " + reason);
        EXPECT_EQ(Names(folder_.path()), names);
        EXPECT_EQ(ReadBytes(target_), template_);
    }

    std::string template_;
};

TEST_F(UnwritableOutputTest, OutputPathIsAFolder)
{
    fs::create_directory(filled_);
    WriteBytes(filled_ / "kept", "kept");
    ExpectFailedWrite(RunLotBookmarks(folder_.path(), scratch_.path()), "Is a directory", {"lot.doc", "lot.filled.docx", "lot.txt"});
    EXPECT_EQ(ReadBytes(filled_ / "kept"), "kept");
}

TEST_F(UnwritableOutputTest, PastTheFileSizeLimitTheEarlierOutputStays)
{
    WriteBytes(filled_, "earlier output");
    ExpectFailedWrite(RunLotBookmarks(folder_.path(), scratch_.path(), "ulimit -f 4;"), "File too large",
                      {"lot.doc", "lot.filled.docx", "lot.txt"});
    EXPECT_EQ(ReadBytes(filled_), "earlier output");
}

// A disk that fills while the copy is written: the folder is a small memory file system,
// mounted in a mount namespace of the run's own and filled to the brim before the program
// starts. What the folder holds afterwards is copied out before the namespace goes.
TEST_F(UnwritableOutputTest, DiskFullMidWriteTheEarlierOutputStays)
{
    if (std::system("unshare -Urm sh -c 'mount -t tmpfs -o size=64k tmpfs /mnt' 2>/dev/null") != 0)
        GTEST_SKIP() << "no user and mount namespaces for a memory file system here";
    const fs::path full = scratch_ / "full", after = scratch_ / "after";
    fs::create_directories(full);
    fs::create_directories(after);
    const fs::path work = full / "work";
    const std::string script = "set -e; mount -t tmpfs -o size=256k tmpfs '" + full.string() + "'; mkdir '" + work.string() + "';"
                               " cp '" + target_.string() + "' '" + (folder_ / "lot.txt").string() + "' '" + work.string() + "';"
                               " printf 'earlier output' >'" + (work / "lot.filled.docx").string() + "';"
                               " head -c 1000000 /dev/zero >'" + (full / "filler").string() + "' 2>/dev/null || true; set +e;"
                               " '" + std::string(FILL_BIN_DIR) + "/fill-lot-bookmarks' '" + (work / "lot.txt").string() + "'"
                               " >'" + (after / "stdout").string() + "' 2>'" + (after / "stderr").string() + "';"
                               " echo \\$? >'" + (after / "status").string() + "'; ls -A '" + work.string() + "' >'" + (after / "names").string() + "';"
                               " cp '" + (work / "lot.filled.docx").string() + "' '" + (work / "lot.doc").string() + "' '" + after.string() + "'";
    ASSERT_EQ(std::system(("unshare -Urm bash -c \"" + script + "\"").c_str()), 0);

    EXPECT_EQ(ReadBytes(after / "status"), "2\n");
    ProgramRun run;
    run.err = ReadBytes(after / "stderr");
    ExpectOneLine(run, work / "lot.filled.docx", "cannot be written: No space left on device");
    EXPECT_EQ(ReadBytes(after / "names"), "lot.doc\nlot.filled.docx\nlot.txt\n");
    EXPECT_EQ(ReadBytes(after / "lot.filled.docx"), "earlier output");
    EXPECT_EQ(ReadBytes(after / "lot.doc"), template_);
}

// Permissions do not hold back root: as root the program runs as nobody instead.
std::string AsUnprivilegedUser()
{
    return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
}

TEST_F(UnwritableOutputTest, FolderNotWritable)
{
    if (geteuid() == 0 && std::system("command -v setpriv >/dev/null") != 0)
        GTEST_SKIP() << "running as root without setpriv";
    fs::permissions(folder_.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const ProgramRun run = RunLotBookmarks(folder_.path(), scratch_.path(), "", AsUnprivilegedUser());
    fs::permissions(folder_.path(), fs::perms::owner_all);
    ExpectFailedWrite(run, "Permission denied", {"lot.doc", "lot.txt"});
}

TEST_F(UnwritableOutputTest, EarlierOutputThatCannotBeReplaced)
{
    // In a sticky folder only a file's owner may replace it: the earlier output belongs to
    // root, the program runs as nobody.
    if (geteuid() != 0 || std::system("command -v setpriv >/dev/null") != 0)
        GTEST_SKIP() << "needs root and setpriv to own the earlier output as another user";
    WriteBytes(filled_, "earlier output");
    fs::permissions(folder_.path(), fs::perms::all | fs::perms::sticky_bit);
    const ProgramRun run = RunLotBookmarks(folder_.path(), scratch_.path(), "", AsUnprivilegedUser());
    fs::permissions(folder_.path(), fs::perms::owner_all);
    ExpectFailedWrite(run, "Operation not permitted", {"lot.doc", "lot.filled.docx", "lot.txt"});
    EXPECT_EQ(ReadBytes(filled_), "earlier output");
}

} // namespace
