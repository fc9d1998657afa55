// Data lines holding control characters, reported by the programs: the characters escaped in
// the message, which is neither cut at a NUL nor broken over lines.
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const fs::path kExamples = fs::path(FILL_SOURCE_DIR) / "examples";

struct ControlCase {
    const char* program;
    const char* example;
    std::string data;
    int status;
    std::string message;  // after "<program>: <data file>:"
};

TEST(ControlCharactersInData, AreEscapedInTheOneLineReport)
{
    using namespace std::string_literals;
    const ControlCase cases[] = {
        {"fill-single-table", "single_table", "#\0z\r\nrest\r\n"s, 2,
         "1: second character of line \"#\\x00z\" is not a kind digit"},
        {"fill-repeated-blocks", "repeated_blocks", "\x01\x1B\x7F\tq\r\n"s, 2,
         "1: second character of line \"\\x01\\x1B\\x7F\\tq\" is not a kind digit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        TempDir dir;
        fs::copy_file(kExamples / c.example / (std::string(c.example) + ".doc"), dir / "data.doc");
        WriteBytes(dir / "data.txt", c.data);
        const ProgramRun run = RunProgram(c.program, {(dir / "data.txt").string()}, dir.path());
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, std::string(c.program) + ": " + (dir / "data.txt").string() + ":" + c.message + "\n");
    }
}

} // namespace
