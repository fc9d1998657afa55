// --open on Linux: the filled copy handed to the desktop's opener (xdg-open on PATH, here one
// that records what it is given); a missing or failing opener is one line, the fill's status kept.
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

TEST(DesktopOpen, TheFilledCopyReachesTheOpenerOrALineSaysWhyNot)
{
    struct Case {
        std::string name;
        std::string opener;      // the script's body; "" for no xdg-open at all
        std::string options;     // before the data file
        std::string environment; // before the program
        bool recorded;           // the opener was given the filled copy's path
        std::string err;         // after "fill-single-table: <filled copy> "
        std::string data = "";   // a data file given by a name relative to the run's folder
    };
    const Case cases[] = {
        {"shown", "exit 0", "--open", "", true, ""},
        {"failing opener", "exit 3", "--open", "", true, "is not shown: xdg-open failed (exit status 3)"},
        {"no opener", "", "--open", "", false, "is not shown: the desktop has no opener (xdg-open was not found; it comes with xdg-utils)"},
        {"turned off", "exit 0", "--open", "CADASTRE_FILL_NO_OPEN=1", false, ""},
        {"not asked", "exit 0", "", "", false, ""},
        // The opener gets an absolute path, which no option of its own can start like.
        {"a name like an option", "exit 0", "--open --", "", true, "", "-plan"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        fs::create_directory(dir / "bin");
        const fs::path record = dir / "opened.txt";
        if (!c.opener.empty()) {
            WriteBytes(dir / "bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" >'" + record.string() + "'\n" + c.opener + "\n");
            fs::permissions(dir / "bin/xdg-open", fs::perms::owner_all);
        }
        const fs::path example = fs::path(FILL_SOURCE_DIR) / "examples/single_table";
        const std::string stem = c.data.empty() ? "single_table" : c.data;
        fs::copy_file(example / "single_table.doc", dir / (stem + ".doc"));
        fs::copy_file(example / "single_table.txt", dir / (stem + ".txt"));
        const std::string filled = (dir / (stem + ".filled.docx")).string();
        const std::string data = c.data.empty() ? (dir / "single_table.txt").string() : c.data + ".txt";
        const std::string printed = c.data.empty() ? filled : c.data + ".filled.docx";
        const std::string in_folder = c.data.empty() ? "" : "cd '" + dir.path().string() + "' && ";
        const ProgramRun run = RunCommandLine(in_folder + "env -u CADASTRE_FILL_NO_OPEN " + c.environment + " PATH='" + (dir / "bin").string() +
                                                  "' " + FILL_BIN_DIR + "/fill-single-table " + c.options + " '" + data + "'",
                                              dir.path());
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.out, printed + "\n") << c.name;
        EXPECT_EQ(run.err, c.err.empty() ? "" : "fill-single-table: " + printed + " " + c.err + "\n") << c.name;
        EXPECT_EQ(fs::exists(record) ? ReadBytes(record) : "<not run>", c.recorded ? filled : "<not run>") << c.name;
    }
}

} // namespace
