#include "runtime/office/office_converter.h"

#include "runtime/message_text.h"
#include "runtime/office/office_profile.h"
#include "runtime/office/office_run.h"
#include "runtime/office/private_folder.h"
#include "runtime/platform_io.h"
#include "runtime/utf8_path.h"

#include "messages/translation.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace fill {

namespace fs = std::filesystem;

namespace {

// A file URL for an absolute path ("file:///tmp/x", "file:///C:/Users/x"), every byte of its
// UTF-8 outside the unreserved set percent-encoded, a drive's colon kept.
std::string FileUrl(const fs::path& absolute)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::u8string generic = absolute.generic_u8string();
    std::string path(generic.begin(), generic.end());
    std::string url = "file://";
    if (path.size() >= 2 && path[1] == ':') {
        url += '/';
        url += path.substr(0, 2);
        path.erase(0, 2);
    }
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

// The last line LibreOffice wrote that says something, for the report of a failed run.
std::string LastLine(const fs::path& log)
{
    std::ifstream in(log);
    std::string line, last;
    while (std::getline(in, line))
        if (line.find_first_not_of(" \t\r") != std::string::npos && line.find("javaldx") == std::string::npos)
            last = line;
    return last;
}

// Copies from whole under to's name, a power cut leaving the old file or the new one.
void ReplaceWithCopy(const fs::path& from, const fs::path& to)
{
    std::ifstream in(from, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const std::string failure = in.good() || in.eof() ? WriteFileDurably(to, bytes) : std::strerror(errno);
    if (!failure.empty())
        throw FillError(messages::Tr("{1}: cannot be written: {2}", PathToUtf8(to), failure));
}

} // namespace

OfficeConverter::OfficeConverter(std::chrono::seconds time_limit) : executable_(FindLibreOffice()), time_limit_(time_limit) {}

OfficeConverter::OfficeConverter(fs::path executable, std::chrono::seconds time_limit)
    : executable_(std::move(executable)), time_limit_(time_limit) {}

void OfficeConverter::Convert(const fs::path& input, const OfficeFormat& format, const fs::path& output) const
{
    const std::string what = PathToUtf8(input);
    if (!executable_)
        throw ConversionError(LibreOfficeMissing(what));

    PrivateFolder folder("fill-office-");
    // LibreOffice reads a copy under a plain name, so that no lock file or odd name of the
    // user's folder comes into it, and writes into a folder of its own.
    const fs::path source = folder.path() / PathFromUtf8("source" + PathToUtf8(input.extension()));
    std::error_code error;
    fs::copy_file(input, source, error);
    if (error)
        throw ConversionError(messages::Tr("{1}: cannot be read: {2}", what, error.message()));
    const fs::path out_folder = folder.path() / "out";
    fs::create_directory(out_folder);
    WriteOfficeProfile(folder.path() / "profile", what);

    const std::vector<std::string> arguments{
        PathToUtf8(*executable_),
        "-env:UserInstallation=" + FileUrl(folder.path() / "profile"),
        "--headless",
        "--invisible",
        "--nologo",
        "--norestore",
        "--nolockcheck",
        "--nodefault",
        "--convert-to",
        std::string(format.filter),
        "--outdir",
        PathToUtf8(out_folder),
        PathToUtf8(source),
    };
    const fs::path log = folder.path() / "log";
    const RunResult run = RunBounded(arguments, log, time_limit_, what);
    if (run.end == RunEnd::Interrupted) {
        folder.Remove();
        EndAsInterrupted();
    }
    if (run.end == RunEnd::TimedOut)
        throw ConversionError(messages::Tr("{1}: LibreOffice did not convert it within {2} s and was stopped", what,
                                           static_cast<long long>(time_limit_.count())));
    const fs::path converted = out_folder / ("source." + std::string(format.extension));
    if (!fs::is_regular_file(converted) || fs::file_size(converted) == 0) {
        std::string reason = LastLine(log);
        if (run.end == RunEnd::NotStarted)
            reason = messages::Tr("LibreOffice ({1}) could not be started", PathToUtf8(*executable_));
        throw ConversionError(reason.empty() ? messages::Tr("{1}: LibreOffice could not convert it", what)
                                             : messages::Tr("{1}: LibreOffice could not convert it ({2})", what,
                                                            EscapeControlCharacters(reason)));
    }
    ReplaceWithCopy(converted, output);
}

} // namespace fill
