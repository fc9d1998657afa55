#pragma once
// Running a deliverable with a bound: a run that goes on past the limit is killed, so that a
// program that would never end fails its test instead of hanging the suite. The limit is a
// safety net far above any real run's length, never a measure of speed.
#include "support/test_support.h"

#include <string>
#include <vector>

namespace testing_support {

// The status `timeout` gives for a run it had to kill.
inline constexpr int kKilledStatus = 128 + 9;

// Runs the executable with the arguments under `timeout`, capturing its output and exit status;
// a run still going after limit_seconds is killed and gives kKilledStatus.
inline ProgramRun RunBounded(const fs::path& executable, const std::vector<std::string>& arguments,
                             const fs::path& scratch, int limit_seconds = 120)
{
    std::string command = "timeout -s KILL " + std::to_string(limit_seconds) + " '" + executable.string() + "'";
    for (const auto& argument : arguments)
        command += " '" + argument + "'";
    return RunCommandLine(command, scratch);
}

} // namespace testing_support
