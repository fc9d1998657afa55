// Helpers shared by the engine tests (defined here so that the test glob compiles them).
#include "engine/engine_test_util.h"

#include <zip.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <unistd.h>

namespace engine_test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("engine_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code code;
    std::filesystem::remove_all(path_, code);
}

void WriteZip(const std::filesystem::path& file, const Entries& entries) {
    int error = 0;
    zip_t* archive = zip_open(ZipFileName(file).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("cannot create zip");
    for (const auto& [name, data] : entries) {
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        if (zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) throw std::runtime_error("cannot add");
    }
    if (zip_close(archive) < 0) throw std::runtime_error("cannot write zip");
}

Entries ReadZip(const std::filesystem::path& file) {
    int error = 0;
    zip_t* archive = zip_open(ZipFileName(file).c_str(), ZIP_RDONLY, &error);
    if (!archive) throw std::runtime_error("cannot open zip");
    Entries entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, i, 0, &stat);
        std::string data(stat.size, '\0');
        zip_file_t* entry = zip_fopen_index(archive, i, 0);
        if (stat.size > 0) zip_fread(entry, data.data(), stat.size);
        zip_fclose(entry);
        entries.emplace_back(stat.name, data);
    }
    zip_discard(archive);
    return entries;
}

std::string EntryOf(const Entries& entries, std::string_view name) {
    for (const auto& [entry, data] : entries) {
        if (entry == name) return data;
    }
    return {};
}

} // namespace engine_test
