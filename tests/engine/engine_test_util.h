#pragma once
// Small helpers for the engine tests: inline bodies, zip files written and read directly.
#include <engine/document.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine_test {

inline std::unique_ptr<engine::Document> Body(std::string_view xml) { return engine::Document::FromBodyXml(xml); }

// The values of attribute `name` on elements `element` in the main part.
inline std::vector<std::string> AttributeValues(const engine::Document& document, const std::string& element, const std::string& name) {
    const std::string xml = document.MainPartXml();
    const std::regex pattern("<" + element + "[^>]*? " + name + "=\"([^\"]*)\"");
    std::vector<std::string> values;
    for (std::sregex_iterator it(xml.begin(), xml.end(), pattern), end; it != end; ++it) values.push_back((*it)[1]);
    return values;
}

// A paragraph holding one run of text.
inline std::string P(std::string_view text) {
    if (text.empty()) return "<w:p/>";
    return "<w:p><w:r><w:t xml:space=\"preserve\">" + std::string(text) + "</w:t></w:r></w:p>";
}

// A table whose cells each hold one paragraph of the given text.
inline std::string T(std::initializer_list<std::initializer_list<const char*>> rows) {
    std::string xml = "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid/>";
    for (const auto& row : rows) {
        xml += "<w:tr>";
        for (const char* cell : row) xml += "<w:tc><w:tcPr><w:tcW w:w=\"1000\" w:type=\"dxa\"/></w:tcPr>" + P(cell) + "</w:tc>";
        xml += "</w:tr>";
    }
    return xml + "</w:tbl>";
}

// A fresh empty folder under the system's temporary folder, removed at scope exit.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

using Entries = std::vector<std::pair<std::string, std::string>>;
// The path as UTF-8, the form libzip takes file names in on every platform.
inline std::string ZipFileName(const std::filesystem::path& file) {
    const std::u8string name = file.u8string();
    return std::string(name.begin(), name.end());
}
// Writes a zip holding exactly these entries, in order.
void WriteZip(const std::filesystem::path& file, const Entries& entries);
// Every entry of a zip, in order.
Entries ReadZip(const std::filesystem::path& file);
// The bytes of one entry; empty when absent.
std::string EntryOf(const Entries& entries, std::string_view name);

} // namespace engine_test
