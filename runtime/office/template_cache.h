#pragma once
// Word 97-2003 templates converted to Office Open XML once, checked, and kept in the user's
// cache folder under the SHA-256 of their bytes, so that the next fill from the same template
// converts nothing. An entry is "<template hash>.checked.ref", naming "<converted hash>.docx";
// an entry whose converted file is missing or does not hash to its name is damaged, removed and
// made again. (Entries of earlier versions, "<template hash>.ref", were kept unchecked and are
// not used.)
#include "runtime/office/office_converter.h"
#include "runtime/office/private_folder.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace fill {

// Mends a fresh conversion (first argument) of a template (second) in place; throws
// ConversionError naming the template when it holds a fault that cannot be mended.
using ConversionCheck = std::function<void(const std::filesystem::path&, const std::filesystem::path&)>;

class TemplateCache {
public:
    // A cache in folder (made when first written); an empty folder keeps nothing between runs.
    // Each conversion goes through `check` before it is used or kept; none is kept that fails.
    TemplateCache(const OfficeConverter& converter, std::filesystem::path folder, ConversionCheck check = {});

    // The user's cache folder for converted templates: $XDG_CACHE_HOME (when absolute), else
    // $HOME/.cache (on Windows %LOCALAPPDATA%), then "cadastre-fill/templates"; empty when
    // neither can be found.
    static std::filesystem::path UserFolder();

    // The Office Open XML form of a legacy template: the intact cache entry, or a conversion made
    // now, checked and kept (in a private temporary folder when the cache cannot be written);
    // throws ConversionError naming the template when it cannot be converted or fails the check.
    std::filesystem::path Converted(const std::filesystem::path& legacy);

    // How many conversions this cache ran.
    int Conversions() const { return conversions_; }

private:
    std::filesystem::path ConvertAside(const std::filesystem::path& legacy);
    bool Keep(const std::filesystem::path& converted, const std::string& template_hash, std::filesystem::path& kept);

    const OfficeConverter& converter_;
    std::filesystem::path folder_;
    ConversionCheck check_;
    std::unique_ptr<PrivateFolder> scratch_;
    int conversions_ = 0;
};

} // namespace fill
