#pragma once
// A program run as its own process under a kill timeout, so that a run that would never end
// fails its test instead of hanging the suite. The limit is a safety net far above any real
// run's length, never a measure of speed.
#include "support/test_support.h"

#include <string>
#include <vector>

namespace corpus_testing {

// The status a run gets when the timeout had to kill it.
inline constexpr int kKilledStatus = 128 + 9;

// Runs the executable with the arguments, capturing its output and exit status; a run still
// going after limit_seconds is killed and gives kKilledStatus.
inline testing_support::ProgramRun RunWithin(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                                             const std::filesystem::path& scratch, int limit_seconds)
{
    std::string command = "timeout -s KILL " + std::to_string(limit_seconds) + " '" + executable.string() + "'";
    for (const auto& argument : arguments)
        command += " '" + argument + "'";
    const auto out = scratch / "stdout.txt", err = scratch / "stderr.txt";
    command += " >'" + out.string() + "' 2>'" + err.string() + "'";
    testing_support::ProgramRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = testing_support::ReadBytes(out);
    run.err = testing_support::ReadBytes(err);
    return run;
}

} // namespace corpus_testing
