#include "runtime/standalone/conversion_check.h"

#include "runtime/engine/bookmark_mending.h"
#include "runtime/office/office_converter.h"
#include "runtime/office/package_checks.h"
#include "runtime/utf8_path.h"

#include "messages/translation.h"

#include <stdexcept>

namespace fill {

void CheckConversion(const std::filesystem::path& converted, const std::filesystem::path& legacy)
{
    MendBookmarksOf(converted);
    std::vector<std::string> findings;
    try {
        findings = StructuralFindings(ReadPackageEntries(converted));
    } catch (const std::runtime_error& error) {
        throw ConversionError(messages::Tr("{1}: {2}", PathToUtf8(legacy), error.what()));
    }
    if (!findings.empty())
        // TRANSLATORS: the template, then the first fault (in English, as the checks word it).
        throw ConversionError(messages::Tr("{1}: LibreOffice's conversion of it holds a fault that Word would repair: {2}",
                                           PathToUtf8(legacy), findings.front()));
}

} // namespace fill
