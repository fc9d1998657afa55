// Every shipped example filled with --report: each value finds its place but the later group
// titles of the named repeated blocks, which the recipe writes to one bookmark the first title
// types over (no template can hold them).
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

TEST(ShippedExamplesReport, OnlyTheNamedBlocksLaterTitlesFindNoPlace)
{
    const fs::path examples = fs::path(FILL_SOURCE_DIR) / "examples";
    std::map<std::string, std::string> unplaced;  // the example's report lines but the paths and summary
    int filled = 0;
    for (const auto& folder : fs::directory_iterator(examples)) {
        if (!folder.is_directory())
            continue;
        std::string program = "fill-" + folder.path().filename().string();
        std::replace(program.begin(), program.end(), '_', '-');
        for (const auto& file : fs::directory_iterator(folder.path())) {
            if (file.path().extension() != ".txt")
                continue;
            TempDir dir;
            const std::string name = file.path().stem().string();
            fs::copy_file(file.path(), dir / (name + ".txt"));
            fs::copy_file(folder.path() / (name + ".doc"), dir / (name + ".doc"));
            const ProgramRun run = RunProgram(program, {"--report", (dir / (name + ".txt")).string()}, dir.path());
            EXPECT_EQ(run.err.find("found no place"), std::string::npos) << name << ": " << run.err;
            std::istringstream lines(run.out);
            for (std::string line; std::getline(lines, line);)
                if (line.find(": no bookmark ") != std::string::npos)
                    unplaced[name] += line.substr(line.rfind('/') + 1) + "\n";
            EXPECT_NE(run.out.find("; values without a place: "), std::string::npos) << name << ": " << run.out;
            ++filled;
        }
    }
    EXPECT_GT(filled, 0);
    EXPECT_EQ(unplaced, (std::map<std::string, std::string>{
                            {"repeated_blocks_named", "repeated_blocks_named.txt:12: no bookmark Name for \"50:20:0030405:123\"\n"
                                                      "repeated_blocks_named.txt:22: no bookmark Name for \"50:20:0030405:123\"\n"}}));
}

} // namespace
