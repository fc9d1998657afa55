// Data files on Windows: opened by a wide path, non-UTF-8 text read in the ANSI code page.
#include "runtime/data_file.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(WindowsDataFile, ReadsAnsiTextFromAFileInACyrillicFolder)
{
    // "Площадь" as Windows-1251 bytes; what they mean depends on the machine's ANSI code page.
    const std::string bytes = "\xCF\xEB\xEE\xF9\xE0\xE4\xFC\r\n";
    const std::map<UINT, std::string> meaning = {
        {1251, "Площадь"},
        {1252, "Ïëîùàäü"},
    };
    const auto expected = meaning.find(GetACP());
    if (expected == meaning.end())
        GTEST_SKIP() << "no expectation for ANSI code page " << GetACP();

    const fs::path folder = fs::temp_directory_path() / (L"Межевой план " + std::to_wstring(GetCurrentProcessId()));
    fs::create_directories(folder);
    const fs::path file = folder / L"участок.txt";
    FILE* stream = _wfopen(file.c_str(), L"wb");
    ASSERT_NE(stream, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fclose(stream);

    fill::DataFile data = fill::DataFile::Open(file);
    EXPECT_EQ(data.ReadValue(), expected->second);
    fs::remove_all(folder);
}

TEST(WindowsDataFile, AMissingFileNamesItsPathInUtf8)
{
    const fs::path missing = fs::temp_directory_path() / L"нет такого" / L"план.txt";
    try {
        fill::DataFile::Open(missing);
        ADD_FAILURE() << "opened a missing file";
    } catch (const fill::DataFileError& error) {
        const auto utf8 = missing.u8string();
        EXPECT_NE(std::string(error.what()).find(std::string(utf8.begin(), utf8.end())), std::string::npos)
            << error.what();
    }
}

} // namespace
