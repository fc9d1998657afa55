// Splitting the program's command line: a line with no quotation marks but around the program's
// name is split here exactly as CommandLineToArgvW splits it; any other line is left to it.
#include "runtime/windows/command_line.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Gives the expected arguments. CommandLineToArgvW returns pointers and strings in one block, so
// the strings are copied out before LocalFree releases it.
std::vector<std::wstring> SplitByShell(const std::wstring& line)
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::wstring> split(arguments, arguments + count);
    LocalFree(arguments);
    return split;
}

void ExpectSplitAsTheShellSplits(const std::wstring& line)
{
    const auto split = fill::windows::SplitPlainCommandLine(line);
    // Stops before the empty optional is dereferenced below. ASSERT leaves only this helper, so
    // the caller's loop goes on with its next line.
    ASSERT_TRUE(split.has_value()) << "not split: [" << testing::PrintToString(line) << "]";
    EXPECT_EQ(*split, SplitByShell(line)) << testing::PrintToString(line);
}

TEST(WindowsCommandLine, SplitsLinesWithoutQuotesAsTheShellDoes)
{
    for (const std::wstring line :
         {L"fill.exe", L"fill.exe Z:\\data\\lots.txt", L"fill.exe   --pdf  a.txt   ", L"C:\\dir\\fill.exe --version",
          L"\"C:\\Program Files\\fill.exe\"", L"\"C:\\Program Files\\fill.exe\" Z:\\a\\b.txt",
          L"\"C:\\Program Files\\fill.exe\"   \\\\server\\share\\x.txt \\ \\\\", L"\"C:\\dir\\\" a\\",
          L"\"Z:\\Межевой план\\fill.exe\" Z:\\Межевой\\участок.txt"})
        ExpectSplitAsTheShellSplits(line);
}

TEST(WindowsCommandLine, SplitsRandomLinesOfSpacesBackslashesAndLettersAsTheShellDoes)
{
    // A fixed seed, used without a distribution, gives the same lines on every run, so a failure
    // can be repeated.
    std::mt19937 random(20240611);
    // Four of the eleven characters are spaces or backslashes, which makes runs of them common.
    const std::wstring alphabet = L"  \\\\ab:.-Жщ";
    for (int i = 0; i < 2000; ++i) {
        std::wstring line = (i % 2) ? L"\"C:\\a b\\fill.exe\"" : L"fill.exe";
        line += L' ';
        // The length is 0 to 23; at 0 the line ends in the space after the program's name.
        for (int length = random() % 24; length > 0; --length)
            line += alphabet[random() % alphabet.size()];
        ExpectSplitAsTheShellSplits(line);
    }
}

TEST(WindowsCommandLine, LeavesQuotesTabsAndLeadingSpacesToTheShell)
{
    // For an empty line CommandLineToArgvW gives the running program's own path, which the line
    // itself does not hold.
    for (const std::wstring line :
         {L"", L" fill.exe a", L"fill.exe \"a b\"", L"fill.exe a\\\"b", L"fill.exe\ta", L"\"fill.exe\"a b", L"\"\" a",
          L"\"fill.exe", L"fill.exe a\"", L"fill.exe a\nb"})
        EXPECT_FALSE(fill::windows::SplitPlainCommandLine(line).has_value()) << testing::PrintToString(line);
}

} // namespace
