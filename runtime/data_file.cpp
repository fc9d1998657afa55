#include "runtime/data_file.h"

#include "runtime/loop_progress.h"
#include "runtime/message_text.h"
#include "runtime/platform_io.h"
#include "runtime/text_encoding.h"
#include "runtime/utf8_path.h"

#include "messages/translation.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>

namespace fill {

using messages::Tr;
using messages::TrContext;

namespace {

constexpr char kEndOfData = '\x1A';
// How much read text gathers before its pages are given back.
constexpr std::size_t kGiveBackStep = std::size_t{8} << 20;
constexpr char32_t kEndMarker = U'#';

// Decodes the character starting at `pos` and moves `pos` past it. The text is valid UTF-8 once
// decoded; a cut-off sequence still never reads past the end.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    char32_t value = lead;
    if (lead >= 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else if (lead >= 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xC0) {
        length = 2;
        value = lead & 0x1F;
    }
    if (length > text.size() - pos) {
        pos = text.size();
        return U'\uFFFD';
    }
    for (std::size_t k = 1; k < length; ++k) {
        value = (value << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3F);
    }
    pos += length;
    return value;
}

// The character at `index` (from 0), or nothing when the text is shorter.
std::optional<char32_t> CodePointAt(std::string_view text, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t i = 0; pos < text.size(); ++i) {
        const char32_t value = NextCodePoint(text, pos);
        if (i == index) return value;
    }
    return std::nullopt;
}

} // namespace

DataFile DataFile::Open(const std::filesystem::path& file) {
    const std::string name = PathToUtf8(file);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(OpenFileForReading(file), &std::fclose);
    if (!stream) {
        throw DataFileError(Tr("cannot open data file {1}: {2}", name, std::strerror(errno)));
    }
    std::string bytes;
    std::error_code size_unknown;
    const std::uintmax_t size = std::filesystem::file_size(file, size_unknown);
    if (!size_unknown && size < (std::uintmax_t{1} << 30)) {
        bytes.reserve(static_cast<std::size_t>(size));
        AdviseHugePages(bytes.data(), bytes.capacity());
    }
    char buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, stream.get())) > 0) {
        bytes.append(buffer, count);
    }
    if (std::ferror(stream.get())) {
        throw DataFileError(Tr("cannot read data file {1}: {2}", name, std::strerror(errno)));
    }
    return FromBytes(std::move(bytes), name);
}

DataFile DataFile::FromBytes(std::string bytes, std::string name) {
    const std::size_t end = bytes.find(kEndOfData);
    if (end != std::string::npos) bytes.resize(end);
    const DataTextEncoding encoding = EncodingOfDataText(bytes);
    // A missing converter is found now, as when the whole file was decoded at once.
    if (!encoding.utf8) DecodeAnsiCodePage({});
    return DataFile(std::move(bytes), !encoding.utf8, encoding.text_from, std::move(name));
}

// The line up to the next LF with every CR dropped; "" once the data is used up.
std::string DataFile::NextLine() {
    ++line_number_;
    if (AtEnd()) return {};
    std::size_t stop = text_.find('\n', next_);
    const std::size_t after = stop == std::string::npos ? text_.size() : stop + 1;
    if (stop == std::string::npos) stop = text_.size();
    std::string line;
    line.reserve(stop - next_);
    // Copied a stretch between CRs at a time; the search for a CR never passes the line's end.
    for (std::size_t i = next_; i < stop;) {
        const void* cr = std::memchr(text_.data() + i, '\r', stop - i);
        const std::size_t end = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - text_.data()) : stop;
        line.append(text_, i, end - i);
        i = end + 1;
    }
    next_ = after;
    // Reading only goes forward: what is read gives its pages back, a stretch at a time, for the
    // document's memory to reuse.
    if (next_ - given_back_ >= kGiveBackStep)
        given_back_ = static_cast<std::size_t>(GiveBackPages(text_.data() + given_back_, next_ - given_back_) - text_.data());
    return ansi_ ? DecodeAnsiCodePage(line) : line;
}

std::string DataFile::ReadValue(EndCheck check) {
    std::string line = NextLine();
    if (check == EndCheck::Apply && AtEnd() && line.empty()) throw EndOfDataReached{};
    return line;
}

const std::string& DataFile::ReadCurrent(EndCheck check) {
    const bool from_data = !AtEnd();
    current_ = NextLine();
    current_line_number_ = line_number_;
    if (from_data) current_data_line_ = line_number_;
    if (check == EndCheck::Apply && AtEnd() && current_.empty()) throw EndOfDataReached{};
    return current_;
}

bool DataFile::IsEndMarker() const {
    return StartsWith('#');
}

bool DataFile::StartsWith(char marker) const {
    if (current_.empty()) {
        Fail(Tr("empty line where a line beginning with \"{1}\" was expected", EscapeControlCharacters(std::string(1, marker))));
    }
    // A byte above 0x7F never starts a UTF-8 character on its own.
    if (static_cast<unsigned char>(marker) > 0x7F) return false;
    return CodePointAt(current_, 0) == static_cast<char32_t>(marker);
}

int DataFile::KindDigit() const {
    if (current_.empty()) Fail(Tr("empty line where a line with a kind digit was expected"));
    const std::optional<char32_t> second = CodePointAt(current_, 1);
    if (!second) Fail(Tr("line \"{1}\" has no second character where a kind digit was expected", EscapeControlCharacters(current_)));
    if (*second < U'0' || *second > U'9') {
        Fail(Tr("second character of line \"{1}\" is not a kind digit", EscapeControlCharacters(current_)));
    }
    return static_cast<int>(*second - U'0');
}

void DataFile::SeekSection(std::string_view code) {
    std::vector<char32_t> wanted;
    for (std::size_t pos = 0; pos < code.size();) wanted.push_back(NextCodePoint(code, pos));
    if (wanted.empty() || wanted.size() > 2) {
        throw std::invalid_argument(Tr("section code must have one or two characters: \"{1}\"", EscapeControlCharacters(code)));
    }
    const auto is_header = [&] {
        if (current_.empty()) {
            Fail(Tr("empty line where the section header \"{1}\" was expected", EscapeControlCharacters("#" + std::string(code))));
        }
        std::size_t pos = 0;
        if (NextCodePoint(current_, pos) != kEndMarker) return false;
        for (const char32_t expected : wanted) {
            if (pos >= current_.size() || NextCodePoint(current_, pos) != expected) return false;
        }
        return true;
    };
    LoopProgress seek(*this, TrContext("loop over the data file", "section seek"));
    while (!is_header()) {
        seek.BeginTurn();
        ReadCurrent(EndCheck::Apply);
    }
    ReadCurrent(EndCheck::None);
}

void DataFile::Fail(const std::string& what) const {
    throw DataError(name_, current_line_number_, what);
}

FieldList::FieldList(int capacity) : fields_(capacity > 0 ? static_cast<std::size_t>(capacity) : 0) {}

const std::string& FieldList::operator[](int k) const {
    static const std::string empty;
    if (k < 1 || k > Capacity()) return empty;
    return fields_[static_cast<std::size_t>(k - 1)];
}

void FieldList::Set(int k, std::string value) {
    if (k < 1 || k > Capacity()) return;
    fields_[static_cast<std::size_t>(k - 1)] = std::move(value);
}

void SplitFields(std::string_view line, int count, FieldList& fields) {
    for (int k = 1; k <= count && k <= fields.Capacity(); ++k) fields.Set(k, {});
    // Fields past the capacity are dropped, so the split stops once the list is full.
    for (int i = 1; !line.empty() && i <= fields.Capacity(); ++i) {
        const std::size_t separator = line.find(';');
        if (separator == std::string_view::npos) {
            fields.Set(i, std::string(line));
            line = {};
        } else {
            fields.Set(i, std::string(line.substr(0, separator)));
            line.remove_prefix(separator + 1);
        }
    }
}

} // namespace fill
