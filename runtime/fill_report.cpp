#include "runtime/fill_report.h"

#include "runtime/message_text.h"
#include "runtime/text_encoding.h"

#include "messages/translation.h"

namespace fill {

namespace {

// The first `characters` characters of UTF-8 text, then "…" when anything was cut.
std::string Shortened(std::string_view text, int characters)
{
    std::size_t end = 0;
    for (int taken = 0; end < text.size() && taken < characters; ++taken) {
        ++end;
        while (end < text.size() && IsUtf8Continuation(text[end]))
            ++end;
    }
    return end == text.size() ? std::string(text) : std::string(text.substr(0, end)) + "…";
}

} // namespace

std::string UnplacedLine(const UnplacedValue& value)
{
    // TRANSLATORS: a --report line: the data file, the value's line in it, the bookmark the
    // document lacks, then the value (maybe cut).
    return EscapeControlCharacters(messages::Tr("{1}:{2}: no bookmark {3} for \"{4}\"", value.file, value.line,
                                                value.bookmark, Shortened(value.value, kShownValueCharacters)));
}

std::string FillReport(const TForm1& form)
{
    std::string report;
    for (const UnplacedValue& value : form.UnplacedValues())
        report += UnplacedLine(value) + "\n";
    // TRANSLATORS: the last --report line: values put at bookmarks or into cells, then those
    // whose bookmark is not in the document.
    report += messages::Tr("values written: {1}; values without a place: {2}", form.ValuesWritten(),
                           form.UnplacedValues().size()) +
              "\n";
    return report;
}

std::string UnplacedNote(const TForm1& form)
{
    const std::size_t count = form.UnplacedValues().size();
    if (count == 0)
        return {};
    if (count == 1)
        return messages::Tr("1 value found no place in the document; --report lists it");
    // TRANSLATORS: {1} is a number above 1.
    return messages::Tr("{1} values found no place in the document; --report lists them", count);
}

} // namespace fill
