// The data-file reader over any bytes: every line read as the current line and tested as the
// recipes test it, split into fields, and sought through for a section header taken from the
// input. Reads past the end and data errors are answers; a decoded text that is not UTF-8, a
// line holding a line end, or more lines than bytes are faults.
#include "fuzz/harnesses.h"
#include "fuzz/scratch_folder.h"

#include "runtime/data_file.h"
#include "runtime/text_encoding.h"

#include <string>
#include <string_view>

namespace fuzzing::data_file {

namespace {

// Whether text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5               ? 4
                                                                         : 0;
        if (length == 0 || length > text.size() - i)
            return false;
        char32_t value = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        if ((length == 3 && (value < 0x800 || (value >= 0xD800 && value < 0xE000))) ||
            (length == 4 && (value < 0x10000 || value > 0x10FFFF)))
            return false;
        i += length;
    }
    return true;
}

// Runs check, taking a DataError as the reader's answer.
template <class Check>
void Answered(Check&& check)
{
    try {
        check();
    } catch (const fill::DataError&) {
    }
}

// Every line as the current line, with the tests recipes make and the field split.
void ReadEveryLine(fill::DataFile& file, std::size_t size)
{
    fill::FieldList fields(9);
    std::size_t lines = 0;
    while (!file.AtEnd()) {
        if (++lines > size + 1)
            Fault("data file", "more lines than bytes");
        const std::string& line = file.ReadCurrent();
        if (!IsUtf8(line) || line.find_first_of("\r\n") != std::string::npos)
            Fault("data file", "a line that is not UTF-8 or holds a line end");
        Answered([&] { file.IsEndMarker(); });
        Answered([&] { file.StartsWith(';'); });
        Answered([&] { file.KindDigit(); });
        fill::SplitFields(line, 7, fields);
    }
    if (!file.ReadValue().empty() || !file.ReadCurrent().empty())
        Fault("data file", "a line past the end of the data");
}

// Seeks the section whose code is the input's first one or two bytes, then reads on.
void SeekFirstBytesSection(std::string_view bytes)
{
    const std::string code(bytes.substr(0, bytes[0] & 1 ? 2 : 1));
    if (code.find('\0') != std::string::npos || !IsUtf8(code))
        return;
    fill::DataFile file = fill::DataFile::FromBytes(std::string(bytes), "fuzz.txt");
    try {
        Answered([&] {
            file.ReadCurrent(fill::EndCheck::Apply);
            file.SeekSection(code);
            ReadEveryLine(file, bytes.size());
        });
    } catch (const fill::EndOfDataReached&) {
    }
}

} // namespace

void FuzzOne(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!IsUtf8(fill::DecodeDataText(bytes)))
        Fault("data file", "decoded text is not UTF-8");
    fill::DataFile file = fill::DataFile::FromBytes(std::string(bytes), "fuzz.txt");
    ReadEveryLine(file, size);
    if (!bytes.empty())
        SeekFirstBytesSection(bytes);
}

} // namespace fuzzing::data_file
