// The report lines of values without a place: a value is cut to a readable length whole
// characters at a time, and nothing in it breaks the line.
#include "runtime/fill_report.h"

#include <gtest/gtest.h>

#include <string>

namespace fill {
namespace {

std::string Repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(UnplacedLine, NamesFileLineAndBookmarkAndCutsALongValue)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Иванов И. И.", "Иванов И. И."},
        {Repeated("Ж", 60), Repeated("Ж", 60)},
        {Repeated("Ж", 61), Repeated("Ж", 60) + "…"},
        {Repeated("a", 59) + "Щ" + "tail", Repeated("a", 59) + "Щ…"},
        {"a;b\tc\r", "a;b\\tc\\r"},
    };
    for (const auto& [value, shown] : cases)
        EXPECT_EQ(UnplacedLine({"план.txt", 7, "KadInFIO", value}), "план.txt:7: no bookmark KadInFIO for \"" + shown + "\"")
            << value;
}

} // namespace
} // namespace fill
