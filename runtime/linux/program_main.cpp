// The program's edge on Linux: the program without Word, on the process's standard streams.
#include "runtime/program_main.h"

#include "runtime/standalone/standalone_program.h"

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

namespace fill {

int RunProgram(int argc, char** argv, const Recipe& recipe)
{
    // Past the file-size limit a write then fails with EFBIG, which the save reports and cleans
    // up after, instead of the signal killing the program with a temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    return RunStandalone(std::vector<std::string>(argv, argv + argc), recipe, std::cout, std::cerr);
}

} // namespace fill
