#include "runtime/message_text.h"

#include <gtest/gtest.h>

#include <string>

namespace fill {
namespace {

using namespace std::string_literals;

TEST(EscapeControlCharacters, WritesOutEveryControlCharacterAndNothingElse)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"plain #1;$=2-", "plain #1;$=2-"},
        {"a\0b"s, "a\\x00b"},
        {"\t\r\n"s, "\\t\\r\\n"},
        {"\x01\x1F\x7F"s, "\\x01\\x1F\\x7F"},
        {"C:\\dir\\Кадастр", "C:\\dir\\Кадастр"},  // backslashes and UTF-8 stay as they are
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(EscapeControlCharacters(text), escaped);
}

} // namespace
} // namespace fill
