#pragma once
// A word-processing package: its zip entries held in memory, read once under limits that no
// header can talk past, and written back whole through a temporary file and a rename.
#include "package/deflated_bytes.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One zip entry: its name and its uncompressed bytes, which never change once read; and,
// while its bytes are those of the file read, where it stands there, so that it is written
// back as stored, without inflating and deflating it again.
struct PackageEntry {
    std::string name;
    std::shared_ptr<const std::string> data;  // null once taken (Package::TakeBytes)
    bool directory = false;
    std::optional<std::uint64_t> stored;      // its index in the file read
};

// The file a package was read from, kept for the entries written back as stored.
struct StoredArchive;

// The entries of an Office Open XML package, in their order, held in memory.
class Package {
public:
    // Reads a file; throws LoadError naming it when it is missing, a legacy binary document or not
    // a zip, and naming the entry when one escapes the package, appears twice, is encrypted,
    // passes a size limit (entry_reading.h) or is XML with a document type declaration.
    static Package Read(const std::filesystem::path& file);
    // Reads a package from the bytes of a file, as Read does; `name` stands for the file in
    // messages. Throws LoadError as Read does (an empty string is no package).
    static Package FromBytes(std::string bytes, const std::string& name);

    // Null when there is no entry of that name (part names compare case-insensitively).
    const PackageEntry* Find(std::string_view name) const;
    // Adds an entry at the end, or replaces the bytes of the entry of that name.
    void Put(const std::string& name, std::string data);
    // Removes the entry of that name; does nothing when there is none.
    void Remove(std::string_view name);
    const std::vector<PackageEntry>& Entries() const { return entries_; }
    // The entry's bytes for a parser to own: moved out when the entry can be written back as
    // stored and nothing else shares them (its data is null after), copied otherwise. Empty
    // when there is no entry of that name.
    std::string TakeBytes(std::string_view name);
    // The entry's bytes once more, for a reader that gave its copy up: those it holds, else read
    // again from the file. Empty when there is no entry of that name; throws LoadError as Read.
    std::string BytesAgain(std::string_view name) const;

    // Writes a zip through a fresh temporary file in the target's folder and a rename;
    // `replaced` gives new contents for some entries, already compressed. An entry neither
    // replaced nor changed since reading is copied as stored. Throws Error when the file cannot
    // be written.
    void Write(const std::filesystem::path& file, const std::map<std::string, DeflatedBytes>& replaced) const;
    // The zip Write would write, as bytes; `name` stands for the file in messages. Throws Error
    // when the archive cannot be built.
    std::string ToBytes(const std::map<std::string, DeflatedBytes>& replaced, const std::string& name) const;

private:
    PackageEntry* FindEntry(std::string_view name);

    std::vector<PackageEntry> entries_;
    std::shared_ptr<StoredArchive> stored_;
};

} // namespace engine
