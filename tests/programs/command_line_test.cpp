// The programs' command line on Linux: help, version, misuse, and data files that cannot be
// filled, each with its status, its message and what is (not) written.
#include "support/body_xml.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace testing_support;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Runs fill-single-table as a separate process and checks its exit status, its two output streams
// and the files left in a temporary directory. The fixture puts a target document there before
// each test; a test adds its data file, calls the program through Run and compares the results.
// The refusals come with status 2 and a message on standard error, except an empty data file,
// which gives 1. Since many checks are that something is absent, each test also has to look for
// the file names its own data would produce.
int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// GoogleTest builds a new fixture object for each test, so every test gets its own directory and
// nothing written by one can satisfy or spoil another.
class ProgramCommandLine : public ::testing::Test {
protected:
    // The data file lot.txt is paired with lot.doc by name, so this document is the target of any
    // test that passes lot.txt.
    void SetUp() override { WriteDocument(dir / "lot.doc", TableXml({{"Кадастровый номер", ""}})); }

    ProgramRun Run(const std::vector<std::string>& arguments) const { return RunProgram("fill-single-table", arguments, dir.path()); }
    // Looks for these three names only. A test whose data file is not lot.txt, or whose output is
    // named with -o, needs checks of its own.
    bool AnythingWritten() const { return fs::exists(dir / "lot.filled.docx") || fs::exists(dir / "doc") || fs::exists(dir / ".filled.docx"); }

    TempDir dir;
};

TEST_F(ProgramCommandLine, HelpAndVersionGoToStandardOutput)
{
    for (const char* option : {"-h", "--help"}) {
        const ProgramRun run = Run({option});
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_EQ(run.err, "") << option;
        EXPECT_THAT(run.out, HasSubstr("Usage: fill-single-table [OPTION]... DATA-FILE\nFills three values into the document's first table.\n"));
        EXPECT_THAT(run.out, HasSubstr("(lot.txt -> lot.doc)"));
        EXPECT_THAT(run.out, HasSubstr("Exit status:"));
    }
    const ProgramRun run = Run({"--version"});
    EXPECT_EQ(run.status, 0);
    // MatchesRegex has to match the whole text, so an extra line after the version would fail
    // here.
    EXPECT_THAT(run.out, ::testing::MatchesRegex("fill-single-table [0-9.]+\n"));
    EXPECT_FALSE(AnythingWritten());
}

TEST_F(ProgramCommandLine, MisuseGivesTheProblemAndTheUsageLine)
{
    // The data file and its document both exist, so the refusals below can only come from the
    // arguments.
    WriteBytes(dir / "lot.txt", "#1\nx\na\nb\nc\n");
    struct Case {
        std::vector<std::string> arguments;
        const char* problem;
    } cases[] = {
        {{}, "no data file given"},
        {{"--pdfs", (dir / "lot.txt").string()}, "unknown option --pdfs"},
        {{(dir / "lot.txt").string(), "-o"}, "option -o needs the output's path"},
        {{(dir / "lot.txt").string(), (dir / "lot.txt").string()}, "more than one data file given"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Run(c.arguments);
        EXPECT_EQ(run.status, 2) << c.problem;
        EXPECT_THAT(run.err, HasSubstr(std::string("fill-single-table: ") + c.problem));
        EXPECT_THAT(run.err, HasSubstr("\nUsage: fill-single-table [OPTION]... DATA-FILE\n"));
        // Two line ends mean one line for the problem and one for the usage; the full help text
        // must not follow.
        EXPECT_EQ(LineCount(run.err), 2) << run.err;
        EXPECT_EQ(run.out, "") << c.problem;
        EXPECT_FALSE(AnythingWritten()) << c.problem;
    }
}

TEST_F(ProgramCommandLine, DataFileThatCannotBeFilledWritesNothing)
{
    fs::create_directory(dir / "folder.txt");
    WriteBytes(dir / "empty.txt", "");
    // These two data files have their documents, so a missing target cannot be the cause of the
    // failure.
    WriteDocument(dir / "folder.doc", TableXml({{"Кадастровый номер", ""}}));
    WriteDocument(dir / "empty.doc", TableXml({{"Кадастровый номер", ""}}));
    struct Case {
        const char* name;
        // 2 when the file cannot be read, 1 when it was read but held nothing to fill.
        int status;
        const char* message;
    } cases[] = {
        {"missing.txt", 2, "cannot read the data file DIR/missing.txt: No such file or directory"},
        {"folder.txt", 2, "cannot read the data file DIR/folder.txt: Is a directory"},
        {"empty.txt", 1, "the data file DIR/empty.txt is empty: nothing was filled"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Run({(dir / c.name).string()});
        std::string message = c.message;
        // The temporary directory is known only at run time, so DIR stands for it in the table.
        // Every message must contain DIR: without it find gives npos and replace throws.
        message.replace(message.find("DIR"), 3, dir.path().string());
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.err, "fill-single-table: " + message + "\n");
        EXPECT_EQ(run.out, "") << c.name;
        for (const char* written : {"missing.filled.docx", "folder.filled.docx", "empty.filled.docx"})
            EXPECT_FALSE(fs::exists(dir / written)) << c.name;
    }
}

// -o puts the filled copy where it says and nowhere else.
TEST_F(ProgramCommandLine, OutputGoesWhereAsked)
{
    // Replaces the fixture's single-row document with five rows of three cells, giving the values
    // cells to go into.
    WriteDocument(dir / "lot.doc", TableXml({{"", "", ""}, {"", "", ""}, {"", "", ""}, {"", "", ""}, {"", "", ""}}));
    WriteBytes(dir / "lot.txt", "#1\n2\n50:20:0030405:123\nземли\nИЖС\n");
    fs::create_directory(dir / "out");
    const fs::path output = dir / "out" / "участок.docx";
    const ProgramRun run = Run({"-o", output.string(), (dir / "lot.txt").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // Standard output is exactly the path as it was passed, followed by a line end.
    EXPECT_EQ(run.out, output.string() + "\n");
    EXPECT_EQ(engine::Document::Load(output)->CellText(1, 1, 2), "50:20:0030405:123");
    EXPECT_FALSE(AnythingWritten());
}

// No output may replace what the fill reads: one line naming both, status 2, nothing written,
// the inputs as they were.
TEST_F(ProgramCommandLine, AnOutputThatWouldReplaceAnInputIsRefused)
{
    WriteBytes(dir / "lot.txt", "#1\n2\n50:20:0030405:123\n");
    const std::string target = ReadBytes(dir / "lot.doc");
    // The directory has to exist, or the path sub/../lot.txt would not resolve to the data file.
    fs::create_directory(dir / "sub");
    struct Case {
        std::vector<std::string> options;
        // The output as the message must spell it: the second case keeps its "sub/..", though the
        // input is named plainly. In the third, -o names lot.docx, which is free, but --doc adds
        // lot.doc beside it, and that is the target itself.
        std::string output;
        std::string input;
    } cases[] = {
        {{"-o", (dir / "lot.doc").string()}, (dir / "lot.doc").string(), (dir / "lot.doc").string()},
        {{"--output=" + (dir / "sub" / ".." / "lot.txt").string()}, (dir / "sub" / ".." / "lot.txt").string(), (dir / "lot.txt").string()},
        {{"--doc", "-o", (dir / "lot.docx").string()}, (dir / "lot.doc").string(), (dir / "lot.doc").string()},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.push_back((dir / "lot.txt").string());
        const ProgramRun run = Run(arguments);
        EXPECT_EQ(run.status, 2) << c.output;
        EXPECT_EQ(run.err, "fill-single-table: the output " + c.output + " would replace " + c.input + ", which the fill reads\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(ReadBytes(dir / "lot.doc"), target);
        EXPECT_EQ(ReadBytes(dir / "lot.txt"), "#1\n2\n50:20:0030405:123\n");
        // In the --doc case only the second output collides, so this shows that the first was not
        // written before the refusal.
        EXPECT_FALSE(fs::exists(dir / "lot.docx"));
        EXPECT_FALSE(AnythingWritten());
    }
}

// A target that cannot be opened is named once, without the automation call around the reason.
TEST_F(ProgramCommandLine, AnOpenErrorNamesTheDocumentOnce)
{
    // gone.txt gets no document, while text.doc exists but is not a document, which covers two
    // different ways for opening to fail.
    WriteBytes(dir / "gone.txt", "#1\n");
    WriteBytes(dir / "text.txt", "#1\n");
    WriteBytes(dir / "text.doc", "plain text, not a document");
    struct Case {
        const char* data;
        const char* document;
        // Only the beginning of the reason; the second case leaves its wording open after the
        // colon.
        const char* reason;
    } cases[] = {
        {"gone.txt", "gone.doc", ": cannot be read: No such file or directory\n"},
        {"text.txt", "text.doc", ": "},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Run({(dir / c.data).string()});
        const std::string document = (dir / c.document).string();
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, ::testing::StartsWith("fill-single-table: cannot open the document " + document + c.reason));
        EXPECT_EQ(LineCount(run.err), 1) << run.err;
        // Counts every occurrence of the path, as a reason that repeated it would still pass the
        // StartsWith check above.
        size_t named = 0;
        for (size_t at = run.err.find(document); at != std::string::npos; at = run.err.find(document, at + 1))
            ++named;
        EXPECT_EQ(named, 1u) << run.err;
        EXPECT_THAT(run.err, ::testing::Not(HasSubstr("Documents.Open"))) << run.err;
    }
}

} // namespace
