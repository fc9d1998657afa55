// The Linux programs' command line: what each form asks for.
#include "runtime/standalone/command_line.h"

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
        std::string output = "";
        bool pdf = false;
        bool doc = false;
        bool report = false;
        bool open = false;
    } cases[] = {
        {{"lot.txt"}, Action::Fill, "lot.txt", ""},
        {{"--", "-lot.txt"}, Action::Fill, "-lot.txt", ""},
        {{"-"}, Action::Fill, "-", ""},
        {{"-h"}, Action::Help, "", ""},
        {{"lot.txt", "--help"}, Action::Help, "", ""},
        {{"--version"}, Action::Version, "", ""},
        {{"--", "--help"}, Action::Fill, "--help", ""},
        {{"-o", "out.docx", "lot.txt"}, Action::Fill, "lot.txt", "", "out.docx"},
        {{"lot.txt", "--output", "-x.docx"}, Action::Fill, "lot.txt", "", "-x.docx"},
        {{"--output=a b.docx", "lot.txt"}, Action::Fill, "lot.txt", "", "a b.docx"},
        {{"-oout.docx", "--pdf", "lot.txt", "--doc"}, Action::Fill, "lot.txt", "", "out.docx", true, true},
        {{"--pdf", "--", "--doc"}, Action::Fill, "--doc", "", "", true},
        {{"--report", "lot.txt", "--open"}, Action::Fill, "lot.txt", "", "", false, false, true, true},
        {{"lot.txt", "--", "--report"}, Action::Misuse, "", "more than one data file given (lot.txt, --report)"},
        {{}, Action::Misuse, "", "no data file given"},
        {{"--"}, Action::Misuse, "", "no data file given"},
        {{"-x", "lot.txt"}, Action::Misuse, "", "unknown option -x"},
        {{"--outputs=x", "lot.txt"}, Action::Misuse, "", "unknown option --outputs=x"},
        {{"lot.txt", "-o"}, Action::Misuse, "", "option -o needs the output's path"},
        {{"lot.txt", "--output", ""}, Action::Misuse, "", "option --output needs the output's path"},
        {{"--output=", "lot.txt"}, Action::Misuse, "", "option --output needs the output's path"},
        {{"a.txt", "b.txt"}, Action::Misuse, "", "more than one data file given (a.txt, b.txt)"},
    };
    for (const auto& c : cases) {
        const CommandLine line = fill::ParseCommandLine(c.arguments);
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.fill.data_file, c.data_file) << shown;
        EXPECT_EQ(line.problem, c.problem) << shown;
        EXPECT_EQ(line.fill.output, c.output) << shown;
        EXPECT_EQ(line.fill.pdf, c.pdf) << shown;
        EXPECT_EQ(line.fill.doc, c.doc) << shown;
        EXPECT_EQ(line.fill.report, c.report) << shown;
        EXPECT_EQ(line.fill.open, c.open) << shown;
    }
}

} // namespace
