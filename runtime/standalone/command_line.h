#pragma once
// The Linux programs' command line: one data file, where the filled copy goes and what copies
// of it are made, -h/--help and --version; and the checks made before any document is opened.
#include "runtime/recipe.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fill {

// What a fill is asked to read and write.
struct FillRequest {
    std::string data_file;
    std::string output;  // -o, --output: the filled copy's path; empty for the default beside the target
    bool pdf = false;    // --pdf: also a PDF of the filled copy
    bool doc = false;    // --doc: also a Word 97-2003 copy of it
    bool report = false; // --report: list the values that found no place, then a summary
    bool open = false;   // --open: show the filled copy with the desktop's opener
};

// What a command line asks for.
struct CommandLine {
    enum class Action { Fill, Help, Version, Misuse };
    Action action = Action::Misuse;
    FillRequest fill;     // for Fill
    std::string problem;  // for Misuse: what is wrong with the command line
};

// Reads the arguments after the program's name; "--" ends the options. No argument, an unknown
// option, an option without its value or more than one data file gives Misuse with the problem
// named.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The --help text: usage, what the program fills, how the target and the output are named, the
// exit statuses.
std::string HelpText(const Recipe& recipe);
// "Usage: fill-x [OPTION]... DATA-FILE".
std::string UsageLine(const Recipe& recipe);

// Handles what the command line asks for other than a fill, and checks the data file of a fill
// before anything is opened, writing messages to `out` and `err`. Returns the exit status when
// the program ends here (help, version: 0; misuse: 2; a data file that cannot be read: 2; an empty
// one: 1), nullopt when the fill goes ahead with `request` set.
std::optional<int> HandleCommandLine(const std::vector<std::string>& arguments, const Recipe& recipe, FillRequest& request,
                                     std::ostream& out, std::ostream& err);

} // namespace fill
