// LibreOffice on Windows: not looked for yet, so every conversion is refused with a message
// naming both ways out: Microsoft Word, which fills legacy templates itself, or LibreOffice.
#include "runtime/office/office_converter.h"

#include "runtime/utf8_path.h"

#include "messages/translation.h"

namespace fill {

namespace fs = std::filesystem;

OfficeConverter::OfficeConverter(std::chrono::seconds time_limit) : time_limit_(time_limit) {}

OfficeConverter::OfficeConverter(fs::path executable, std::chrono::seconds time_limit)
    : executable_(std::move(executable)), time_limit_(time_limit) {}

void OfficeConverter::Convert(const fs::path& input, const OfficeFormat&, const fs::path&) const
{
    throw ConversionError(messages::Tr(
        "{1}: converting it needs LibreOffice, which was not found; install LibreOffice, or fill through Microsoft Word",
        PathToUtf8(input)));
}

} // namespace fill
