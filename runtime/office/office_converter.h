#pragma once
// LibreOffice run headless to convert one file: Word 97-2003 templates into Office Open XML, a
// filled document into PDF or back into Word 97-2003. Each run has a throw-away user profile in a
// private temporary folder, so that runs side by side never share one and a desktop LibreOffice
// the user has open is left alone; a run that passes its time limit is killed with everything
// it started, and the folder is removed on every path.
#include "runtime/errors.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fill {

// LibreOffice is missing, failed, ran out of time or wrote nothing; names the file it was given.
class ConversionError : public FillError {
public:
    using FillError::FillError;
};

// What a conversion makes: LibreOffice's --convert-to argument and the extension it writes.
struct OfficeFormat {
    std::string_view filter;     // "docx:MS Word 2007 XML"
    std::string_view extension;  // "docx"
};

inline constexpr OfficeFormat kOfficeOpenXml{"docx:MS Word 2007 XML", "docx"};
inline constexpr OfficeFormat kWord97{"doc:MS Word 97", "doc"};
inline constexpr OfficeFormat kPdf{"pdf:writer_pdf_Export", "pdf"};

class OfficeConverter {
public:
    // LibreOffice where FindLibreOffice finds it (PATH on Linux, the registry on Windows);
    // Convert throws when there is none.
    explicit OfficeConverter(std::chrono::seconds time_limit = std::chrono::seconds(180));
    // A converter that runs the given executable.
    OfficeConverter(std::filesystem::path executable, std::chrono::seconds time_limit);

    // Whether a LibreOffice executable was found.
    bool Available() const { return executable_.has_value(); }
    // The LibreOffice executable this converter runs; nullopt when none was found.
    const std::optional<std::filesystem::path>& Executable() const { return executable_; }

    // Converts input into format and writes the result to output, replacing it only once the
    // conversion is whole; throws ConversionError naming input when LibreOffice is missing, fails,
    // passes the time limit or writes nothing, and FillError when output cannot be written.
    void Convert(const std::filesystem::path& input, const OfficeFormat& format, const std::filesystem::path& output) const;

private:
    std::optional<std::filesystem::path> executable_;
    std::chrono::seconds time_limit_;
};

} // namespace fill
