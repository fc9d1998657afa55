#pragma once
// Writing a package from its entries, for fixtures made in a test.
#include "support/package_checks.h"

#include <zip.h>

#include <filesystem>
#include <stdexcept>

namespace testing_support {

// Writes the entries, in order and deflated, as the zip file `file`; throws std::runtime_error
// naming the file when it cannot be made.
inline void WritePackage(const std::filesystem::path& file, const PackageEntries& entries)
{
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create " + file.string());
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name + " to " + file.string());
        }
    }
    if (zip_close(archive) < 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace testing_support
