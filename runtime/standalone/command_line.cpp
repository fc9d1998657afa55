#include "runtime/standalone/command_line.h"

#include "runtime/message_text.h"
#include "runtime/office/office_run.h"
#include "runtime/platform_io.h"
#include "runtime/utf8_path.h"
#include "runtime/version.h"

#include "messages/translation.h"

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
    const std::filesystem::path file_path = PathFromUtf8(path);
    if (std::filesystem::is_directory(file_path, code))
        return std::strerror(EISDIR);
    std::unique_ptr<std::FILE, FileClose> file(OpenFileForReading(file_path));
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
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "-h" || argument == "--help")) {
            line.action = CommandLine::Action::Help;
            return line;
        } else if (options && argument == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        } else if (options && (argument == "-o" || argument == "--output")) {
            if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
                line.problem = messages::Tr("option {1} needs the output's path", argument);
                return line;
            }
            line.fill.output = arguments[++i];
        } else if (options && argument.rfind("--output=", 0) == 0) {
            line.fill.output = argument.substr(9);
            if (line.fill.output.empty()) {
                line.problem = messages::Tr("option {1} needs the output's path", "--output");
                return line;
            }
        } else if (options && argument.rfind("-o", 0) == 0) {
            line.fill.output = argument.substr(2);
        } else if (options && argument == "--pdf") {
            line.fill.pdf = true;
        } else if (options && argument == "--doc") {
            line.fill.doc = true;
        } else if (options && argument == "--report") {
            line.fill.report = true;
        } else if (options && argument == "--open") {
            line.fill.open = true;
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            line.problem = messages::Tr("unknown option {1}", argument);
            return line;
        } else {
            files.push_back(argument);
        }
    }
    if (files.empty()) {
        line.problem = messages::Tr("no data file given");
    } else if (files.size() > 1) {
        line.problem = messages::Tr("more than one data file given ({1}, {2})", files[0], files[1]);
    } else {
        line.action = CommandLine::Action::Fill;
        line.fill.data_file = files[0];
    }
    return line;
}

std::string UsageLine(const Recipe& recipe) { return messages::Tr("Usage: {1} [OPTION]... DATA-FILE", recipe.program); }

namespace {

// Where a program with a lot template looks for it, for --help; empty for the others.
std::string SecondDocumentHelp(const Recipe& recipe)
{
    if (recipe.second_document.empty())
        return {};
    // TRANSLATORS: a paragraph of the --help text; {1} is the lot template's file name.
    return "\n" + messages::Tr("Every lot after the first is a copy of the lot template {1}, taken from this\n"
                               "program's folder, else from the installation's share/cadastre-fill folder\n"
                               "(../share/cadastre-fill from the program's folder).\n",
                               recipe.second_document);
}

} // namespace

std::string HelpText(const Recipe& recipe)
{
    return UsageLine(recipe) + "\n" + messages::Translation(recipe.summary) + "\n\n" +
           // TRANSLATORS: the --help text after the usage line and the program's summary; keep the
           // option names, file names and the layout of the columns.
           messages::Tr("The target document is DATA-FILE's path with its last three characters replaced by\n"
           "\"doc\" (lot.txt -> lot.doc). It is never changed: the filled copy is written beside it\n"
           "as the target's name less \".doc\" followed by \".filled.docx\" (lot.filled.docx), or\n"
           "where -o says, and the path of every file written is printed. The data file is read as\n"
           "UTF-8 when it is valid UTF-8, else as Windows-1251.\n") +
           SecondDocumentHelp(recipe) + "\n" + ConversionHelp() + "\n" +
           // TRANSLATORS: a paragraph of the --help text: filling, looking and filling again;
           // keep the option names, the variable and the file names.
           messages::Tr("To look at a fill and fill again: on Linux --open shows the filled copy; on Windows\n"
           "without Word it is always shown with the application for .docx documents (under\n"
           "Wine, the desktop's own), and a fill made while the earlier copy is open there is\n"
           "written beside it as lot.filled (2).docx, (3), ..., which a line says. On Windows\n"
           "with Word the filled document stays open in Word, unsaved. CADASTRE_FILL_NO_OPEN=1\n"
           "shows nothing. A value whose bookmark is not in the document is left out; a line\n"
           "on standard error counts them, and --report lists them.\n") +
           "\n" +
           // TRANSLATORS: the --help text's options and exit statuses; keep the option names and the
           // layout of the columns.
           messages::Tr("Options:\n"
           "  -o, --output PATH  write the filled copy to PATH\n"
           "      --pdf          also write a PDF of it: the output's path less \".docx\", then \".pdf\"\n"
           "      --doc          also write a Word 97-2003 copy of it, ending in \".doc\" the same way\n"
           "      --open         show the filled copy with the desktop's application (xdg-open)\n"
           "      --report       after the paths, list each value whose bookmark is not in the\n"
           "                     document (data file:line, bookmark, value), then a summary\n"
           "  -h, --help         show this help and exit\n"
           "      --version      show the version and exit\n"
           "\n"
           "Exit status:\n"
           "  0  the document was filled to the end of its recipe or of the data\n"
           "  1  part of the recipe failed (a missing table or cell, a data line that breaks the\n"
           "     file's layout), or the data file is empty; what was filled is written\n"
           "  2  a wrong command line, a data file or document that cannot be read or converted,\n"
           "     an output that cannot be written, or an error that ended the fill (what was\n"
           "     filled is still written)\n");
}

std::optional<int> HandleCommandLine(const std::vector<std::string>& arguments, const Recipe& recipe, FillRequest& request,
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
    const std::string& data_file = line.fill.data_file;
    if (const std::string problem = DataFileProblem(data_file, empty); !problem.empty()) {
        err << recipe.program << ": " << EscapeControlCharacters(messages::Tr("cannot read the data file {1}: {2}", data_file, problem)) << '\n';
        return 2;
    }
    if (empty) {
        err << recipe.program << ": " << EscapeControlCharacters(messages::Tr("the data file {1} is empty: nothing was filled", data_file)) << '\n';
        return 1;
    }
    request = line.fill;
    return std::nullopt;
}

} // namespace fill
