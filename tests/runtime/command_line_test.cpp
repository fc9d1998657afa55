// The Linux programs' command line: what each form asks for.
#include "runtime/command_line.h"

#include <gtest/gtest.h>

namespace {

using fill::CommandLine;
using Action = CommandLine::Action;

TEST(CommandLine, EachFormAsksForOneThing)
{
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        std::string data_file;
        std::string problem;
    } cases[] = {
        {{"lot.txt"}, Action::Fill, "lot.txt", ""},
        {{"--", "-lot.txt"}, Action::Fill, "-lot.txt", ""},
        {{"-"}, Action::Fill, "-", ""},
        {{"-h"}, Action::Help, "", ""},
        {{"lot.txt", "--help"}, Action::Help, "", ""},
        {{"--version"}, Action::Version, "", ""},
        {{"--", "--help"}, Action::Fill, "--help", ""},
        {{}, Action::Misuse, "", "no data file given"},
        {{"--"}, Action::Misuse, "", "no data file given"},
        {{"-x", "lot.txt"}, Action::Misuse, "", "unknown option -x"},
        {{"--output=x", "lot.txt"}, Action::Misuse, "", "unknown option --output=x"},
        {{"a.txt", "b.txt"}, Action::Misuse, "", "more than one data file given (a.txt, b.txt)"},
    };
    for (const auto& c : cases) {
        const CommandLine line = fill::ParseCommandLine(c.arguments);
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.data_file, c.data_file) << shown;
        EXPECT_EQ(line.problem, c.problem) << shown;
    }
}

} // namespace
