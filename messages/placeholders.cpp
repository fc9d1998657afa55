/*
 * Copies the text from left to right, putting values in place of their numbered placeholders;
 * inserted values are not scanned again, so a value holding {1} stays as it is.
 */
#include "messages/translation.h"

namespace messages {

std::string FillPlaceholders(std::string_view text, const std::vector<std::string>& values)
{
    std::string filled;
    filled.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        if (open == std::string_view::npos)
            break;
        std::size_t digits_end = open + 1;
        std::size_t number = 0;
        // Stops once the number exceeds the count of values, so a long run of digits cannot
        // overflow: with two values, {123} stops at 12.
        while (digits_end < text.size() && text[digits_end] >= '0' && text[digits_end] <= '9' && number <= values.size())
            number = number * 10 + static_cast<std::size_t>(text[digits_end++] - '0');
        const bool placeholder = digits_end > open + 1 && digits_end < text.size() && text[digits_end] == '}' &&
                                 number >= 1 && number <= values.size();
        filled.append(text, at, open - at);
        if (placeholder) {
            filled += values[number - 1];
            at = digits_end + 1;
        } else {
            filled += '{';
            // Resumes right after the brace, so {{1} gives a brace and the first value.
            at = open + 1;
        }
    }
    filled.append(text, at);
    return filled;
}

} // namespace messages
