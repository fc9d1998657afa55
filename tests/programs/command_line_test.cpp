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

int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

class ProgramCommandLine : public ::testing::Test {
protected:
    void SetUp() override { WriteDocument(dir / "lot.doc", TableXml({{"Кадастровый номер", ""}})); }

    ProgramRun Run(const std::vector<std::string>& arguments) const { return RunProgram("fill-single-table", arguments, dir.path()); }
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
    EXPECT_THAT(run.out, ::testing::MatchesRegex("fill-single-table [0-9.]+\n"));
    EXPECT_FALSE(AnythingWritten());
}

TEST_F(ProgramCommandLine, MisuseGivesTheProblemAndTheUsageLine)
{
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
        EXPECT_EQ(LineCount(run.err), 2) << run.err;
        EXPECT_EQ(run.out, "") << c.problem;
        EXPECT_FALSE(AnythingWritten()) << c.problem;
    }
}

TEST_F(ProgramCommandLine, DataFileThatCannotBeFilledWritesNothing)
{
    fs::create_directory(dir / "folder.txt");
    WriteBytes(dir / "empty.txt", "");
    WriteDocument(dir / "folder.doc", TableXml({{"Кадастровый номер", ""}}));
    WriteDocument(dir / "empty.doc", TableXml({{"Кадастровый номер", ""}}));
    struct Case {
        const char* name;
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
        message.replace(message.find("DIR"), 3, dir.path().string());
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.err, "fill-single-table: " + message + "\n");
        EXPECT_EQ(run.out, "") << c.name;
        for (const char* written : {"missing.filled.docx", "folder.filled.docx", "empty.filled.docx"})
            EXPECT_FALSE(fs::exists(dir / written)) << c.name;
    }
}

} // namespace
