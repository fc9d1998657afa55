#include "runtime/office/outside_references.h"

#include "runtime/office/byte_fields.h"
#include "runtime/office/compound_file.h"
#include "runtime/office/legacy_text.h"
#include "runtime/office/linked_pictures.h"
#include "runtime/office/office_converter.h"
#include "runtime/office/office_run.h"
#include "runtime/platform_io.h"
#include "runtime/utf8_path.h"

#include "messages/translation.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace fill {

namespace {

constexpr std::size_t kLongestShown = 100;

bool IsAsciiAlnum(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char16_t Lower(char16_t c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c - 'A' + 'a') : c;
}

// A search over one reading of some characters. A strict search, over bytes that may be
// pictures or other binary data, takes only references that look like written names.
template <typename Characters>
class ReferenceSearch {
public:
    ReferenceSearch(const Characters& text, bool strict, std::vector<std::string>& found)
        : text_(text), strict_(strict), found_(found) {}

    void Run()
    {
        std::size_t i = 0;
        while (i < text_.size()) {
            std::size_t end = i, separators = 0;
            while (std::size_t length = SeparatorAt(end)) {
                ++separators;
                end += length;
            }
            if (separators < 2) {
                i = separators > 0 ? end : i + 1;
                continue;
            }
            const std::size_t host_end = HostEnd(end);
            if (host_end > end && (!strict_ || host_end - end >= 2)) {
                const std::size_t start = ReferenceStart(i, separators, end, host_end);
                if (start != kNone)
                    Keep(start);
            }
            i = std::max(end, host_end);
        }
    }

private:
    static constexpr std::size_t kNone = ~std::size_t{0};

    char16_t At(std::size_t i) const { return i < text_.size() ? text_[i] : u'\0'; }

    // The length of a path separator at i: a slash, a backslash, or either percent-encoded.
    std::size_t SeparatorAt(std::size_t i) const
    {
        const char16_t c = At(i);
        if (c == '/' || c == '\\')
            return 1;
        if (c == '%' && ((At(i + 1) == '2' && Lower(At(i + 2)) == 'f') || (At(i + 1) == '5' && Lower(At(i + 2)) == 'c')))
            return 3;
        return 0;
    }

    bool IsHostCharacter(char16_t c) const
    {
        if (IsAsciiAlnum(c) || c == '-' || c == '_' || c == '.' || c == '@' || c == '$' || c == '[' || c == ']')
            return true;
        if (c == '?')  // \\?\UNC\server
            return true;
        return !strict_ && c >= 0x80 && c != 0xA0 && c != 0xFEFF;
    }

    std::size_t HostEnd(std::size_t i) const
    {
        while (i < text_.size() && IsHostCharacter(text_[i]))
            ++i;
        return i;
    }

    // Where the reference whose separators run from `run` to `host` begins, or kNone when what is
    // there stays on this computer or is sent to the proxy.
    std::size_t ReferenceStart(std::size_t run, std::size_t separators, std::size_t host, std::size_t host_end) const
    {
        const char16_t before = run > 0 ? text_[run - 1] : u' ';
        if (before != ':') {
            // Inside a path ("C:\\pictures\\a.png" as a field instruction writes it).
            if (IsAsciiAlnum(before) || before == '.' || before == '_' || before == '-' || before == '%' || before == '$' ||
                before == '~')
                return kNone;
            // A strict search takes \\server\share only with a share after the server.
            if (strict_ && (!SeparatorAt(host_end) || !IsHostCharacter(At(host_end + SeparatorAt(host_end)))))
                return kNone;
            return run;
        }
        std::size_t scheme = run - 1;
        while (scheme > 0 && (IsAsciiAlnum(text_[scheme - 1]) || text_[scheme - 1] == '+' || text_[scheme - 1] == '.' ||
                              text_[scheme - 1] == '-'))
            --scheme;
        std::string name;
        for (std::size_t k = scheme; k + 1 < run; ++k)
            name.push_back(static_cast<char>(Lower(text_[k])));
        if (name.empty())
            return strict_ ? kNone : run - 1;
        if (name.size() == 1 && (scheme == 0 || !IsAsciiAlnum(text_[scheme - 1])))
            return kNone;  // a drive: C:\\ or C://
        if (name == "http" || name == "https" || name == "ftp" || name == "mailto")
            return kNone;
        if (name == "file") {
            std::string host_name;
            for (std::size_t k = host; k < host_end; ++k)
                host_name.push_back(static_cast<char>(Lower(text_[k])));
            if ((separators == 2 && host_name == "localhost") || separators == 3)
                return kNone;
        }
        return scheme;
    }

    void Keep(std::size_t start)
    {
        std::string shown;
        for (std::size_t k = start; k < text_.size() && shown.size() < kLongestShown; ++k) {
            const char16_t c = text_[k];
            if (c <= ' ' || c == '"' || c == '\'' || c == '<' || c == '>' || c == 0x7F)
                break;
            shown.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        }
        if (std::find(found_.begin(), found_.end(), shown) == found_.end())
            found_.push_back(std::move(shown));
    }

    const Characters& text_;
    bool strict_;
    std::vector<std::string>& found_;
};

// Bytes read as characters: each byte one, or two bytes little-endian from an offset.
struct ByteCharacters {
    std::string_view bytes;
    std::size_t offset = 0;  // 0 or 1 for UTF-16
    bool wide = false;
    std::size_t size() const { return wide ? (bytes.size() - std::min(offset, bytes.size())) / 2 : bytes.size(); }
    char16_t operator[](std::size_t i) const
    {
        if (!wide)
            return static_cast<unsigned char>(bytes[i]);
        const std::size_t at = offset + 2 * i;
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
    }
};

void SearchText(const std::u16string& text, std::vector<std::string>& found)
{
    ReferenceSearch<std::u16string>(text, false, found).Run();
}

void SearchBytes(std::string_view bytes, std::vector<std::string>& found)
{
    for (const ByteCharacters reading : {ByteCharacters{bytes, 0, false}, ByteCharacters{bytes, 0, true}, ByteCharacters{bytes, 1, true}})
        ReferenceSearch<ByteCharacters>(reading, true, found).Run();
}

// A rich text file's long runs of hexadecimal digits (embedded objects' data) as the bytes
// they stand for.
std::string HexRuns(std::string_view rtf)
{
    const auto value = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string bytes;
    int high = -1;
    std::size_t run = 0;
    for (char c : rtf) {
        if (c == '\r' || c == '\n')
            continue;
        const int digit = value(c);
        if (digit < 0) {
            high = -1;
            run = 0;
            continue;
        }
        ++run;
        if (high < 0) {
            high = digit;
        } else {
            if (run >= 16)
                bytes.push_back(static_cast<char>(high * 16 + digit));
            high = -1;
        }
    }
    return bytes;
}

std::string FileBytes(const std::filesystem::path& file)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(OpenFileForReading(file), std::fclose);
    if (!in)
        throw ConversionError(messages::Tr("{1}: cannot be read: {2}", PathToUtf8(file), std::strerror(errno)));
    std::string bytes;
    char buffer[65536];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, in.get()))
        bytes.append(buffer, read);
    if (std::ferror(in.get()))
        throw ConversionError(messages::Tr("{1}: cannot be read: {2}", PathToUtf8(file), std::strerror(errno)));
    return bytes;
}

} // namespace

std::vector<std::string> OutsideReferences(std::string_view legacy_file)
{
    std::vector<std::string> found;
    if (legacy_file.substr(0, 5) == "{\\rtf") {
        for (const std::u16string& reading : RtfTextReadings(legacy_file))
            SearchText(reading, found);
        // A linked object names its file inside its data, written in hexadecimal.
        if (legacy_file.find("\\objautlink") != std::string_view::npos || legacy_file.find("\\objlink") != std::string_view::npos)
            SearchBytes(HexRuns(legacy_file), found);
        return found;
    }
    if (!IsCompoundFile(legacy_file))
        return found;
    const std::vector<CompoundStream> streams = ReadCompoundStreams(legacy_file);
    SearchText(Word97Text(streams), found);
    for (const CompoundStream& stream : streams) {
        // Drawings: the document's own (in its table and data streams) and embedded objects'.
        for (const std::u16string& name : LinkedPictureNames(stream.bytes))
            SearchText(name, found);
        // An object linked to a file, as its native stream's flags say, names it in its monikers.
        if (stream.name == u"\001Ole" && stream.bytes.size() >= 8 && (Le32(stream.bytes, 4) & 1))
            SearchBytes(stream.bytes, found);
    }
    return found;
}

void RefuseOutsideReferences(const std::filesystem::path& legacy)
{
    if (OfficeRunsOffline())
        return;
    const std::string what = PathToUtf8(legacy);
    std::vector<std::string> found;
    try {
        found = OutsideReferences(FileBytes(legacy));
    } catch (const CompoundFileError& error) {
        // TRANSLATORS: {2} is the reader's reason in English.
        throw ConversionError(messages::Tr("{1}: this system cannot keep LibreOffice off the network, and the template "
                                           "cannot be checked for links to other computers before it converts it ({2})",
                                           what, error.what()));
    }
    if (!found.empty())
        throw ConversionError(messages::Tr("{1}: the template links to {2}, which LibreOffice could reach while it "
                                           "converts the template, and this system cannot keep it off the network; "
                                           "remove the link (or embed the picture) in Word or LibreOffice and save the "
                                           "template again",
                                           what, found.front()));
}

} // namespace fill
