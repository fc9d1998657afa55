// A fill ended by an interrupt, a hang-up or a termination request while it saves: its file,
// made without a name, goes with it; nothing is left beside the user's files, and the program
// ends as the signal ends it.
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// Whether the process holds a file open in `folder` that is not one of the inputs: the save's.
bool SavingInto(pid_t pid, const fs::path& folder)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (!error && target.parent_path() == folder && target.extension() != ".txt" && target.extension() != ".doc")
            return true;
    }
    return false;
}

TEST(InterruptedFill, LeavesNothingBehindAndEndsByItsSignal)
{
    std::string data = "#1\r\n";
    for (int record = 1; record <= 60000; ++record)
        data += "н" + std::to_string(record) + ";472315,42;2186904,17;0,10;металлический штырь\r\n";
    data += "#\r\n";
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        TempDir dir;
        fs::copy_file(fs::path(FILL_SOURCE_DIR) / "examples/row_sections/row_sections.doc", dir / "rows.doc");
        WriteBytes(dir / "rows.txt", Cp1251(data));
        const std::string program = std::string(FILL_BIN_DIR) + "/fill-row-sections";
        std::string data_path = (dir / "rows.txt").string();
        char* arguments[] = {const_cast<char*>(program.c_str()), data_path.data(), nullptr};
        // Started with every signal at its default, whatever the test runner ignores.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, &attributes, arguments, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        int status = 0;
        bool caught = false;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (SavingInto(child, dir.path())) {
                kill(child, signal);
                caught = true;
                waitpid(child, &status, 0);
                break;
            }
        }
        ASSERT_TRUE(caught) << "the fill ended before its save was seen";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << ": status " << status;
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"rows.doc", "rows.txt"})) << signal;
    }
}

} // namespace
