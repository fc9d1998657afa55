#include "runtime/command_line.h"

#include "runtime/message_text.h"
#include "runtime/version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace fill {

namespace {

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Why the data file cannot be read, empty when it can; `empty` tells whether it holds no byte.
std::string DataFileProblem(const std::string& path, bool& empty)
{
    std::error_code code;
    if (std::filesystem::is_directory(path, code))
        return std::strerror(EISDIR);
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return std::strerror(errno);
    const int first = std::fgetc(file.get());
    if (first == EOF && std::ferror(file.get()))
        return std::strerror(errno);
    empty = first == EOF;
    return {};
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    std::vector<std::string> files;
    bool options = true;
    for (const std::string& argument : arguments) {
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "-h" || argument == "--help")) {
            line.action = CommandLine::Action::Help;
            return line;
        } else if (options && argument == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            line.problem = "unknown option " + argument;
            return line;
        } else {
            files.push_back(argument);
        }
    }
    if (files.empty()) {
        line.problem = "no data file given";
    } else if (files.size() > 1) {
        line.problem = "more than one data file given (" + files[0] + ", " + files[1] + ")";
    } else {
        line.action = CommandLine::Action::Fill;
        line.data_file = files[0];
    }
    return line;
}

std::string UsageLine(const Recipe& recipe) { return "Usage: " + std::string(recipe.program) + " [OPTION]... DATA-FILE"; }

std::string HelpText(const Recipe& recipe)
{
    return UsageLine(recipe) + "\n" + std::string(recipe.summary) +
           "\n\n"
           "The target document is DATA-FILE's path with its last three characters replaced by\n"
           "\"doc\" (lot.txt -> lot.doc). It is never changed: the filled copy is written beside it\n"
           "as the target's name less \".doc\" followed by \".filled.docx\" (lot.filled.docx), and\n"
           "its path is printed. The data file is read as UTF-8 when it is valid UTF-8, else as\n"
           "Windows-1251.\n"
           "\n"
           "Options:\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "\n"
           "Exit status:\n"
           "  0  the document was filled to the end of its recipe or of the data\n"
           "  1  part of the recipe failed (a missing table or cell, a data line that breaks the\n"
           "     file's layout), or the data file is empty; what was filled is written\n"
           "  2  a wrong command line, a data file or document that cannot be read, or an error\n"
           "     that ended the fill (what was filled is still written)\n";
}

std::optional<int> HandleCommandLine(const std::vector<std::string>& arguments, const Recipe& recipe, std::string& data_file,
                                     std::ostream& out, std::ostream& err)
{
    const CommandLine line = ParseCommandLine(arguments);
    switch (line.action) {
    case CommandLine::Action::Help:
        out << HelpText(recipe);
        return 0;
    case CommandLine::Action::Version:
        out << recipe.program << ' ' << kVersion << '\n';
        return 0;
    case CommandLine::Action::Misuse:
        err << recipe.program << ": " << EscapeControlCharacters(line.problem) << '\n' << UsageLine(recipe) << '\n';
        return 2;
    case CommandLine::Action::Fill:
        break;
    }
    bool empty = false;
    if (const std::string problem = DataFileProblem(line.data_file, empty); !problem.empty()) {
        err << recipe.program << ": " << EscapeControlCharacters("cannot read the data file " + line.data_file + ": " + problem) << '\n';
        return 2;
    }
    if (empty) {
        err << recipe.program << ": " << EscapeControlCharacters("the data file " + line.data_file + " is empty: nothing was filled") << '\n';
        return 1;
    }
    data_file = line.data_file;
    return std::nullopt;
}

} // namespace fill
