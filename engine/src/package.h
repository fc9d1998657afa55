#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One zip entry as read: its name and its uncompressed bytes, which never change once read.
struct PackageEntry {
    std::string name;
    std::shared_ptr<const std::string> data;
    bool directory = false;
};

// The entries of an Office Open XML package, in their order, held in memory.
class Package {
public:
    // Reads a file; throws LoadError naming it when it is missing, a legacy binary document or not
    // a zip, and naming the entry when one escapes the package, appears twice, is encrypted,
    // passes a size limit (entry_reading.h) or is XML with a document type declaration.
    static Package Read(const std::filesystem::path& file);

    // Null when there is no entry of that name (part names compare case-insensitively).
    const PackageEntry* Find(std::string_view name) const;
    // Adds an entry at the end, or replaces the bytes of the entry of that name.
    void Put(const std::string& name, std::string data);
    const std::vector<PackageEntry>& Entries() const { return entries_; }

    // Writes a zip through a fresh temporary file in the target's folder and a rename;
    // `replaced` gives new bytes for some entries, each as blocks written one after another.
    // Throws Error when the file cannot be written.
    void Write(const std::filesystem::path& file, const std::map<std::string, std::vector<std::string>>& replaced) const;

private:
    std::vector<PackageEntry> entries_;
};

} // namespace engine
