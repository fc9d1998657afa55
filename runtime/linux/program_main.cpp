// The program's edge on Linux: the program without Word, on the process's standard streams;
// an interrupt removes the save's temporary file, and --open shows the filled copy.
#include "runtime/program_main.h"

#include "runtime/linux/desktop_opener.h"
#include "runtime/standalone/standalone_program.h"

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

namespace fill {

namespace {

// An interrupt, a hang-up or a termination request: the save's temporary file goes, then the
// signal ends the program as it would have without this handler.
extern "C" void RemoveSaveAndEnd(int signal)
{
    RemoveUnfinishedOutput();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

int RunProgram(int argc, char** argv, const Recipe& recipe)
{
    // Past the file-size limit a write then fails with EFBIG, which the save reports and cleans
    // up after, instead of the signal killing the program with a temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    // A signal the program was started ignoring (nohup's hang-up) stays ignored.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        if (std::signal(signal, RemoveSaveAndEnd) == SIG_IGN)
            std::signal(signal, SIG_IGN);
    StandaloneOutcome outcome;
    const int status =
        RunStandalone(std::vector<std::string>(argv, argv + argc), recipe, std::cout, std::cerr, &outcome);
    if (outcome.open && !outcome.filled.empty() && !ShowingTurnedOff()) {
        std::cout.flush();
        if (const std::string failure = OpenWithDesktop(outcome.filled); !failure.empty())
            std::cerr << recipe.program << ": " << failure << '\n';
    }
    return status;
}

} // namespace fill
