// LibreOffice runs and the converted-template cache, against small stand-ins for soffice: what
// a run is given, how it ends when it fails or hangs, and when the cache converts.
#include "runtime/office/file_sha256.h"
#include "runtime/office/legacy_word_file.h"
#include "runtime/office/office_converter.h"
#include "runtime/office/template_cache.h"

#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include <chrono>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using fill::ConversionError;
using fill::OfficeConverter;
using fill::TemplateCache;
using testing::HasSubstr;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

constexpr auto kLimit = std::chrono::seconds(20);

// A stand-in for soffice: logs its arguments, one line per run, then runs body with $out (the
// --outdir folder), $ext (the format's extension) and $src (the file to convert) set.
fs::path FakeOffice(const fs::path& folder, const std::string& body)
{
    const fs::path script = folder / "soffice";
    WriteBytes(script, "#!/bin/sh\n"
                       "echo \"$@\" >>'" + (folder / "runs").string() + "'\n"
                       "while [ $# -gt 1 ]; do case \"$1\" in --outdir) out=\"$2\"; shift;; --convert-to) ext=\"${2%%:*}\"; "
                       "shift;; esac; shift; done\n"
                       "src=\"$1\"\n" + body + "\n");
    fs::permissions(script, fs::perms::owner_all);
    return script;
}

const std::string kCopies = "cp \"$src\" \"$out/source.$ext\"";

std::vector<std::string> Runs(const fs::path& folder)
{
    std::vector<std::string> runs;
    std::ifstream in(folder / "runs");
    for (std::string line; std::getline(in, line);)
        runs.push_back(line);
    return runs;
}

// Whether a process runs: neither gone nor a zombie waiting for a parent to reap it.
bool Running(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

std::string ConversionMessage(const OfficeConverter& office, const fs::path& input, const fs::path& output)
{
    try {
        office.Convert(input, fill::kPdf, output);
    } catch (const ConversionError& error) {
        return error.what();
    }
    return "(converted)";
}

TEST(OfficeConverter, RunsOnACopyWithAProfileOfItsOwnAndLeavesNothingBehind)
{
    TempDir dir;
    const OfficeConverter office(FakeOffice(dir.path(), kCopies), kLimit);
    WriteBytes(dir / "-lot 1.doc", "template bytes");
    office.Convert(dir / "-lot 1.doc", fill::kOfficeOpenXml, dir / "lot.docx");
    office.Convert(dir / "-lot 1.doc", fill::kOfficeOpenXml, dir / "lot.docx");
    EXPECT_EQ(ReadBytes(dir / "lot.docx"), "template bytes");

    const auto runs = Runs(dir.path());
    ASSERT_EQ(runs.size(), 2u);
    const std::string profile = "-env:UserInstallation=file://";
    ASSERT_EQ(runs[0].rfind(profile, 0), 0u) << runs[0];
    const std::string first = runs[0].substr(profile.size(), runs[0].find(' ') - profile.size());
    const std::string second = runs[1].substr(profile.size(), runs[1].find(' ') - profile.size());
    EXPECT_NE(first, second) << "two runs shared a profile";
    EXPECT_FALSE(fs::exists(fs::path(first).parent_path())) << "the run's folder was left behind";
    EXPECT_THAT(runs[0], HasSubstr("--headless"));
    EXPECT_THAT(runs[0], HasSubstr("--convert-to docx:MS Word 2007 XML"));
    EXPECT_THAT(runs[0], testing::Not(HasSubstr("-lot 1.doc"))) << "the user's file went to LibreOffice itself";
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST(OfficeConverter, FailureIsOneLineNamingTheFileAndLeavesTheOutputAlone)
{
    TempDir dir;
    WriteBytes(dir / "lot.docx", "filled");
    WriteBytes(dir / "lot.pdf", "earlier pdf");
    struct Case {
        const char* body;
        const char* says;
    } cases[] = {
        {"echo 'Error: source file could not be loaded' >&2", "LibreOffice could not convert it (Error: source file could not be loaded)"},
        {"touch \"$out/source.$ext\"", "LibreOffice could not convert it"},
        {"exit 1", "LibreOffice could not convert it"},
    };
    for (const auto& c : cases) {
        const OfficeConverter office(FakeOffice(dir.path(), c.body), kLimit);
        const std::string message = ConversionMessage(office, dir / "lot.docx", dir / "lot.pdf");
        EXPECT_EQ(message, (dir / "lot.docx").string() + ": " + c.says) << c.body;
        EXPECT_EQ(ReadBytes(dir / "lot.pdf"), "earlier pdf") << c.body;
    }
}

TEST(OfficeConverter, WithoutLibreOfficeSaysWhatToInstall)
{
    TempDir dir;
    const char* path = std::getenv("PATH");
    const std::string saved = path ? path : "";
    setenv("PATH", dir.path().c_str(), 1);
    const OfficeConverter office;
    setenv("PATH", saved.c_str(), 1);
    EXPECT_FALSE(office.Available());
    WriteBytes(dir / "lot.doc", "x");
    const std::string message = ConversionMessage(office, dir / "lot.doc", dir / "lot.pdf");
    EXPECT_THAT(message, HasSubstr((dir / "lot.doc").string() + ": "));
    EXPECT_THAT(message, HasSubstr("apt install libreoffice-writer-nogui"));
}

// A run that hangs is stopped at the time limit with what it started: the stand-in's own child
// (as soffice.bin is its launcher's) must not outlive it.
TEST(OfficeConverter, AHangingRunIsKilledWithEverythingItStarted)
{
    TempDir dir;
    const fs::path pid_file = dir / "child.pid";
    const OfficeConverter office(FakeOffice(dir.path(), "sleep 300 & echo $! >'" + pid_file.string() + "'; wait"),
                                 std::chrono::seconds(1));
    WriteBytes(dir / "lot.docx", "filled");
    EXPECT_EQ(ConversionMessage(office, dir / "lot.docx", dir / "lot.pdf"),
              (dir / "lot.docx").string() + ": LibreOffice did not convert it within 1 s and was stopped");
    EXPECT_FALSE(fs::exists(dir / "lot.pdf"));
    const pid_t child = std::stoi(ReadBytes(pid_file));
    for (int i = 0; i < 200 && Running(child); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(Running(child)) << "the hanging run's child is still alive";
}

class TemplateCacheTest : public testing::Test {
protected:
    TemplateCacheTest() { WriteBytes(dir_ / "lot.doc", "legacy template"); }

    fs::path Converted(TemplateCache& cache) { return cache.Converted(dir_ / "lot.doc"); }
    size_t RunCount() const { return Runs(dir_.path()).size(); }

    TempDir dir_;
    OfficeConverter office_{FakeOffice(dir_.path(), kCopies), kLimit};
    fs::path folder_ = dir_ / "cache";
};

TEST_F(TemplateCacheTest, TheSecondFillFromATemplateConvertsNothing)
{
    TemplateCache first(office_, folder_);
    const fs::path kept = Converted(first);
    EXPECT_EQ(ReadBytes(kept), "legacy template");
    EXPECT_EQ(kept.parent_path(), folder_);
    TemplateCache second(office_, folder_);
    EXPECT_EQ(Converted(second), kept);
    EXPECT_EQ(RunCount(), 1u);
    EXPECT_EQ(second.Conversions(), 0);

    WriteBytes(dir_ / "lot.doc", "another template");
    EXPECT_EQ(ReadBytes(Converted(second)), "another template");
    EXPECT_EQ(RunCount(), 2u);
}

TEST_F(TemplateCacheTest, ADamagedEntryIsDiscardedAndMadeAgain)
{
    struct Case {
        const char* name;
        void (*damage)(const fs::path& converted, const fs::path& reference);
    } cases[] = {
        {"converted file changed", [](const fs::path& converted, const fs::path&) { WriteBytes(converted, "legacy templatX"); }},
        {"converted file cut short", [](const fs::path& converted, const fs::path&) { fs::resize_file(converted, 3); }},
        {"converted file gone", [](const fs::path& converted, const fs::path&) { fs::remove(converted); }},
        {"reference garbled", [](const fs::path&, const fs::path& reference) { WriteBytes(reference, "../../etc/passwd\n"); }},
    };
    for (const auto& c : cases) {
        fs::remove_all(folder_);
        TemplateCache first(office_, folder_);
        const fs::path kept = Converted(first);
        fs::path reference;
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().extension() == ".ref")
                reference = entry.path();
        ASSERT_FALSE(reference.empty()) << c.name;
        c.damage(kept, reference);
        const size_t runs = RunCount();
        TemplateCache second(office_, folder_);
        EXPECT_EQ(ReadBytes(Converted(second)), "legacy template") << c.name;
        EXPECT_EQ(RunCount(), runs + 1) << c.name;
        TemplateCache third(office_, folder_);
        EXPECT_EQ(ReadBytes(Converted(third)), "legacy template") << c.name;
        EXPECT_EQ(RunCount(), runs + 1) << c.name << ": the entry made again was not kept";
    }
}

// Every conversion is checked before it is used or kept, and one the check refuses is never kept.
TEST_F(TemplateCacheTest, AConversionTheCheckRefusesIsNotKept)
{
    std::vector<fs::path> checked;
    TemplateCache refusing(office_, folder_, [&](const fs::path& converted, const fs::path& legacy) {
        checked.push_back(legacy);
        EXPECT_EQ(ReadBytes(converted), "legacy template");
        throw fill::ConversionError("refused by the check");
    });
    EXPECT_THROW(Converted(refusing), fill::ConversionError);
    EXPECT_EQ(checked, std::vector<fs::path>{dir_ / "lot.doc"});
    EXPECT_TRUE(!fs::exists(folder_) || fs::is_empty(folder_));

    TemplateCache accepting(office_, folder_, [](const fs::path& converted, const fs::path&) { WriteBytes(converted, "mended"); });
    EXPECT_EQ(ReadBytes(Converted(accepting)), "mended");
    TemplateCache later(office_, folder_);
    EXPECT_EQ(ReadBytes(Converted(later)), "mended") << "the kept conversion is the checked one";
    EXPECT_EQ(RunCount(), 2u);
}

TEST_F(TemplateCacheTest, ACacheThatCannotBeWrittenStillConverts)
{
    WriteBytes(dir_ / "cache-is-a-file", "");
    TemplateCache cache(office_, dir_ / "cache-is-a-file" / "templates");
    const fs::path converted = Converted(cache);
    EXPECT_EQ(ReadBytes(converted), "legacy template");
    TemplateCache none(office_, {});
    EXPECT_EQ(ReadBytes(Converted(none)), "legacy template");
    EXPECT_EQ(RunCount(), 2u);
}

TEST(TemplateCacheFolder, FollowsXdgCacheHomeElseHome)
{
    struct Case {
        const char* xdg;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/x/cache", "/home/u", "/x/cache/cadastre-fill/templates"},
        {"relative", "/home/u", "/home/u/.cache/cadastre-fill/templates"},
        {nullptr, "/home/u", "/home/u/.cache/cadastre-fill/templates"},
        {nullptr, nullptr, ""},
    };
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    const std::string saved_xdg = xdg ? xdg : "", saved_home = home ? home : "";
    for (const auto& c : cases) {
        c.xdg ? setenv("XDG_CACHE_HOME", c.xdg, 1) : unsetenv("XDG_CACHE_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(TemplateCache::UserFolder(), fs::path(c.folder)) << (c.xdg ? c.xdg : "(unset)");
    }
    xdg ? setenv("XDG_CACHE_HOME", saved_xdg.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
    home ? setenv("HOME", saved_home.c_str(), 1) : unsetenv("HOME");
}

TEST(FileSha256, KnownDigests)
{
    TempDir dir;
    WriteBytes(dir / "empty", "");
    WriteBytes(dir / "abc", "abc");
    EXPECT_EQ(fill::FileSha256(dir / "empty"), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(fill::FileSha256(dir / "abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(IsLegacyWordFile, CompoundFilesAndRichTextOnly)
{
    TempDir dir;
    struct Case {
        std::string bytes;
        bool legacy;
    } cases[] = {
        {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "rest", true},
        {"{\\rtf1\\ansi}", true},
        {"PK\x03\x04 zip", false},
        {std::string("\xD0\xCF\x11\xE0", 4), false},
        {"", false},
    };
    for (const auto& c : cases) {
        WriteBytes(dir / "t.doc", c.bytes);
        EXPECT_EQ(fill::IsLegacyWordFile(dir / "t.doc"), c.legacy) << c.bytes;
    }
    EXPECT_FALSE(fill::IsLegacyWordFile(dir / "missing.doc"));
}

} // namespace
