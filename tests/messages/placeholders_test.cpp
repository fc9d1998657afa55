// Numbered placeholders filled in whatever order a text puts them, and messages that have no
// translation, which stay in English.
#include "messages/translation.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

TEST(FillPlaceholders, PutsEachValueWhereItsNumberStands)
{
    const std::vector<std::string> ten = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    struct Case {
        const char* text;
        std::vector<std::string> values;
        const char* filled;
    } cases[] = {
        {"table {1} has no cell ({2}, {3})", {"3", "4", "5"}, "table 3 has no cell (4, 5)"},
        {"при заполнении таблицы {2} проход цикла «{1}»", {"участок", "10"}, "при заполнении таблицы 10 проход цикла «участок»"},
        {"{2}{1}", {"a", "b"}, "ba"},
        {"{1} and {1} again", {"x"}, "x and x again"},
        {"{2} before {1}", {"{2}", "b"}, "b before {2}"},
        {"the tenth: {10}, the first: {1}", ten, "the tenth: 10, the first: 1"},
        {"past the values: {3}", {"a", "b"}, "past the values: {3}"},
        {"no placeholders: {0} {} {x} {1 } {-1} {01", {"a"}, "no placeholders: {0} {} {x} {1 } {-1} {01"},
        {"{99999999999999999999999}", {"a"}, "{99999999999999999999999}"},
        {"ends open {", {"a"}, "ends open {"},
        {"{1}", {""}, ""},
        {"", {"a"}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messages::FillPlaceholders(c.text, c.values), c.filled) << c.text;
}

TEST(Tr, WithoutATranslationGivesTheEnglishMessageFilledWithTextsAndNumbers)
{
    // The tests run in the C locale, where no message has a translation.
    EXPECT_EQ(messages::Tr("table {1} has no cell ({2}, {3})", 3, 4, 5), "table 3 has no cell (4, 5)");
    const std::string text = "a";
    const std::string_view view = "b";
    EXPECT_EQ(messages::Tr("{1}|{2}|{3}|{4}|{5}", text, view, "c", -1, std::size_t{7}), "a|b|c|-1|7");
    EXPECT_EQ(messages::TrContext("step of the fill", "section {1}", 2), "section 2");
    EXPECT_EQ(messages::Tr("no placeholder"), "no placeholder");
}

TEST(TrNoop, GivesItsMessageUnchanged)
{
    static constexpr const char* kSummary = messages::TrNoop("Fills three values into the document's first table.");
    EXPECT_STREQ(kSummary, "Fills three values into the document's first table.");
}

} // namespace
