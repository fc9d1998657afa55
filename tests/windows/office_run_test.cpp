// LibreOffice on Windows, against a stand-in soffice.exe (tests/windows/standin/): found
// through the registry, given its private profile and folder, its conversion taken, its
// failure reported, and a hanging run ended within the time limit with everything it started.
#include "runtime/office/office_converter.h"
#include "runtime/office/office_run.h"
#include "runtime/utf8_path.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const fs::path kStandIn = fill::PathFromUtf8(STANDIN_SOFFICE);

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class OfficeRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        std::ofstream(template_, std::ios::binary) << "a legacy template";
        std::ofstream(document_, std::ios::binary) << "the converted document";
        SetEnvironmentVariableW(L"STANDIN_DOCUMENT", document_.c_str());
        SetEnvironmentVariableW(L"STANDIN_ARGUMENTS", arguments_.c_str());
        SetEnvironmentVariableW(L"STANDIN_HEARTBEAT", heartbeat_.c_str());
        SetEnvironmentVariableW(L"STANDIN_MODE", nullptr);
    }
    void TearDown() override
    {
        for (const wchar_t* name : {L"STANDIN_DOCUMENT", L"STANDIN_ARGUMENTS", L"STANDIN_HEARTBEAT", L"STANDIN_MODE"})
            SetEnvironmentVariableW(name, nullptr);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    std::string ConversionMessage(const fill::OfficeConverter& converter)
    {
        try {
            converter.Convert(template_, fill::kOfficeOpenXml, output_);
            return "converted";
        } catch (const fill::ConversionError& error) {
            return error.what();
        }
    }

    fs::path folder_ = fs::temp_directory_path() / fill::PathFromUtf8("офис-" + std::to_string(GetCurrentProcessId()));
    fs::path template_ = folder_ / fill::PathFromUtf8("шаблон участка.doc");
    fs::path document_ = folder_ / "document.docx";
    fs::path output_ = folder_ / fill::PathFromUtf8("шаблон участка.docx");
    fs::path arguments_ = folder_ / "arguments.txt";
    fs::path heartbeat_ = folder_ / "heartbeat.txt";
};

TEST_F(OfficeRunTest, ConvertsInAPrivateProfileAndFolderAndTakesTheResult)
{
    const fill::OfficeConverter converter(kStandIn, std::chrono::seconds(60));
    ASSERT_EQ(ConversionMessage(converter), "converted");
    EXPECT_EQ(ReadAll(output_), "the converted document");
    const std::string arguments = ReadAll(arguments_);
    EXPECT_THAT(arguments, HasSubstr("-env:UserInstallation=file:///"));
    EXPECT_THAT(arguments, HasSubstr("--headless\n"));
    EXPECT_THAT(arguments, HasSubstr("--convert-to\ndocx:MS Word 2007 XML\n"));
    // LibreOffice reads a copy under a plain name in the private folder, which is gone after.
    EXPECT_THAT(arguments, HasSubstr("source.doc\n"));
    EXPECT_THAT(arguments, Not(HasSubstr("шаблон")));
}

TEST_F(OfficeRunTest, AFailedRunIsReportedWithWhatLibreOfficeSaid)
{
    SetEnvironmentVariableW(L"STANDIN_MODE", L"fail");
    const fill::OfficeConverter converter(kStandIn, std::chrono::seconds(60));
    EXPECT_EQ(ConversionMessage(converter),
              fill::PathToUtf8(template_) + ": LibreOffice could not convert it (Error: source file could not be loaded)");
    EXPECT_FALSE(fs::exists(output_));
}

TEST_F(OfficeRunTest, AHangingRunEndsAtTheLimitWithEverythingItStarted)
{
    SetEnvironmentVariableW(L"STANDIN_MODE", L"hang");
    const fill::OfficeConverter converter(kStandIn, std::chrono::seconds(3));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ConversionMessage(converter), fill::PathToUtf8(template_) + ": LibreOffice did not convert it within 3 s and was stopped");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    ASSERT_TRUE(fs::exists(heartbeat_)) << "the stand-in's child never ran";
    // The child that kept beating is gone with its parent.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string beat = ReadAll(heartbeat_);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(ReadAll(heartbeat_), beat);
}

TEST_F(OfficeRunTest, AMissingExecutableIsReportedAsNotStarted)
{
    const fill::OfficeConverter converter(folder_ / "no-soffice.exe", std::chrono::seconds(60));
    EXPECT_EQ(ConversionMessage(converter), fill::PathToUtf8(template_) + ": LibreOffice could not convert it (LibreOffice (" +
                                                fill::PathToUtf8(folder_ / "no-soffice.exe") + ") could not be started)");
}

TEST(FindLibreOffice, TakesTheRegistrysAppPathsForSoffice)
{
    const wchar_t* key = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\soffice.exe";
    EXPECT_FALSE(fill::FindLibreOffice().has_value()) << "a LibreOffice is registered here already";
    const std::wstring path = kStandIn.wstring();
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key, nullptr, REG_SZ, path.c_str(),
                              static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    const auto found = fill::FindLibreOffice();
    RegDeleteTreeW(HKEY_CURRENT_USER, key);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, kStandIn);
    EXPECT_FALSE(fill::FindLibreOffice().has_value());
}

} // namespace
