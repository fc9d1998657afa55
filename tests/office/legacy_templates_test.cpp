// The programs with real LibreOffice: every shipped example's template saved as a Word 97-2003
// file, filled as users fill theirs, must give the values the Office Open XML template gets, at
// the same places; the conversion must keep every bookmark and table; the converted template is
// kept and reused; the filled copy can also be had as PDF and as Word 97-2003.
#include "support/bounded_run.h"
#include "support/package_checks.h"
#include "support/test_support.h"

#include "recipes/table_blocks/table_blocks.h"
#include "runtime/office/legacy_word_file.h"
#include "runtime/office/office_converter.h"
#include "runtime/utf8_path.h"

#include <engine/document.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing_support::ProgramRun;
using testing_support::ReadBytes;
using testing_support::RunCommandLine;
using testing_support::TempDir;
using testing_support::WriteBytes;

const fs::path kExamples = fs::path(FILL_SOURCE_DIR) / "examples";
const std::string kLotTemplate(fill::table_blocks::kLotTemplateDocument);
constexpr int kLimitSeconds = 300;

std::string Quoted(const fs::path& path)
{
    std::string out = "'";
    for (char c : path.string())
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

bool LibreOfficeInstalled() { return fill::OfficeConverter().Available(); }

#define SKIP_WITHOUT_LIBREOFFICE()                                                                                     \
    if (!LibreOfficeInstalled())                                                                                       \
    GTEST_SKIP() << "LibreOffice is not installed (scripts/test.sh installs libreoffice-writer-nogui)"

// An example: examples/<folder>/<name>.txt fills <name>.doc with fill-<folder>.
struct Example {
    std::string folder;
    std::string name;
    std::string Program() const
    {
        std::string program = "fill-" + folder;
        std::replace(program.begin(), program.end(), '_', '-');
        return program;
    }
    fs::path Template() const { return kExamples / folder / (name + ".doc"); }
    fs::path Data() const { return kExamples / folder / (name + ".txt"); }
};

std::vector<Example> ShippedExamples()
{
    std::vector<Example> examples;
    for (const auto& folder : fs::directory_iterator(kExamples))
        if (folder.is_directory())
            for (const auto& file : fs::directory_iterator(folder.path()))
                if (file.path().extension() == ".txt")
                    examples.push_back({folder.path().filename().string(), file.path().stem().string()});
    std::sort(examples.begin(), examples.end(), [](const Example& a, const Example& b) { return a.name < b.name; });
    return examples;
}

// A folder where a program runs as users run it: the program in bin/ (with the lot template
// beside it), the target and data file beside each other, LibreOffice's conversions cached in
// cache/ and its runs counted through a wrapper on PATH.
class Workplace {
public:
    explicit Workplace(const Example& example) : example_(example)
    {
        fs::create_directories(dir_ / "bin");
        fs::copy_file(fs::path(FILL_BIN_DIR) / example.Program(), dir_ / "bin" / example.Program());
        fs::copy_file(example.Data(), Data());
        fs::create_directories(dir_ / "path");
        const fs::path wrapper = dir_ / "path" / "soffice";
        WriteBytes(wrapper, "#!/bin/sh\necho run >>" + Quoted(dir_ / "office-runs") + "\nexec " +
                                Quoted(fill::OfficeConverter().Executable().value_or("soffice")) + " \"$@\"\n");
        fs::permissions(wrapper, fs::perms::owner_all);
    }

    fs::path Bin() const { return dir_ / "bin"; }
    fs::path Target() const { return dir_ / (example_.name + ".doc"); }
    fs::path Data() const { return dir_ / (example_.name + ".txt"); }
    fs::path Filled() const { return dir_ / (example_.name + ".filled.docx"); }
    fs::path Cache() const { return dir_ / "cache"; }
    const TempDir& dir() const { return dir_; }

    // Runs the program on the data file with the options before it.
    ProgramRun Run(const std::vector<std::string>& options = {}, const std::string& path = "") const
    {
        std::string command = "timeout -s KILL " + std::to_string(kLimitSeconds) + " env XDG_CACHE_HOME=" + Quoted(Cache()) +
                              " PATH=" + Quoted(path.empty() ? (dir_ / "path").string() + ":" + std::getenv("PATH") : path) +
                              " " + Quoted(Bin() / example_.Program());
        for (const auto& option : options)
            command += " " + Quoted(option);
        return RunCommandLine(command + " " + Quoted(Data()), dir_.path());
    }

    // How many times the program started LibreOffice.
    size_t OfficeRuns() const
    {
        const std::string runs = fs::exists(dir_ / "office-runs") ? ReadBytes(dir_ / "office-runs") : "";
        return static_cast<size_t>(std::count(runs.begin(), runs.end(), '\n'));
    }

private:
    Example example_;
    TempDir dir_;
};

// Saves each file as Word 97-2003 into folder under its own name, in one LibreOffice run.
void SaveAsWord97(const std::vector<fs::path>& files, const fs::path& folder, const TempDir& scratch)
{
    std::string command = "soffice -env:UserInstallation=file://" + (scratch / "profile").string() +
                          " --headless --norestore --convert-to 'doc:MS Word 97' --outdir " + Quoted(folder);
    for (const auto& file : files)
        command += " " + Quoted(file);
    const ProgramRun run = RunCommandLine(command, scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    for (const auto& file : files)
        ASSERT_TRUE(fill::IsLegacyWordFile(folder / file.filename())) << file << " was not saved as Word 97-2003";
}

// What a reader finds in a document: every table's cells, every bookmark's paragraph.
struct Contents {
    std::vector<std::vector<std::vector<std::string>>> tables;
    std::vector<std::pair<std::string, std::string>> bookmarks;
};

Contents ContentsOf(const fs::path& file)
{
    const auto document = engine::Document::Load(file);
    Contents contents{testing_support::AllTableTexts(*document), {}};
    for (const auto& name : document->BookmarkNames())
        contents.bookmarks.emplace_back(name, document->BookmarkParagraphText(name).value_or("(none)"));
    std::sort(contents.bookmarks.begin(), contents.bookmarks.end());
    return contents;
}

// The first difference between two tables as readable text: "row 2, cell 3: "a" against "b"".
std::string FirstDifference(const std::vector<std::vector<std::string>>& got, const std::vector<std::vector<std::string>>& want)
{
    for (size_t r = 0; r < std::max(got.size(), want.size()); ++r) {
        if (r >= got.size() || r >= want.size())
            return "row " + std::to_string(r + 1) + " only in one of them";
        for (size_t c = 0; c < std::max(got[r].size(), want[r].size()); ++c) {
            const std::string a = c < got[r].size() ? got[r][c] : "(no cell)";
            const std::string b = c < want[r].size() ? want[r][c] : "(no cell)";
            if (a != b)
                return "row " + std::to_string(r + 1) + ", cell " + std::to_string(c + 1) + ": \"" + a + "\" against \"" + b + "\"";
        }
    }
    return "";
}

void ExpectSameContents(const Contents& legacy, const Contents& expected, const std::string& what)
{
    EXPECT_EQ(legacy.tables.size(), expected.tables.size()) << what << ": table count";
    for (size_t t = 0; t < std::min(legacy.tables.size(), expected.tables.size()); ++t)
        EXPECT_EQ(FirstDifference(legacy.tables[t], expected.tables[t]), "") << what << ": table " << t + 1;
    for (const auto& bookmark : expected.bookmarks) {
        const auto found = std::find_if(legacy.bookmarks.begin(), legacy.bookmarks.end(),
                                        [&](const auto& other) { return other.first == bookmark.first; });
        if (found == legacy.bookmarks.end())
            ADD_FAILURE() << what << ": bookmark " << bookmark.first << " is missing";
        else
            EXPECT_EQ(found->second, bookmark.second) << what << ": bookmark " << bookmark.first;
    }
    // LibreOffice adds hidden bookmarks ("_" and a name: heading references); nothing else.
    for (const auto& bookmark : legacy.bookmarks) {
        const bool expected_one = std::any_of(expected.bookmarks.begin(), expected.bookmarks.end(),
                                              [&](const auto& other) { return other.first == bookmark.first; });
        EXPECT_TRUE(expected_one || bookmark.first.starts_with("_")) << what << ": bookmark " << bookmark.first << " was added";
    }
}

std::vector<std::string> Findings(const fs::path& package)
{
    return testing_support::StructuralFindings(testing_support::ReadPackageEntries(package));
}

// The converted templates the program kept in its cache.
std::vector<fs::path> CachedConversions(const fs::path& cache)
{
    std::vector<fs::path> files;
    const fs::path folder = cache / "cadastre-fill" / "templates";
    if (fs::exists(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".docx")
                files.push_back(entry.path());
    return files;
}

std::string TestName(const ::testing::TestParamInfo<Example>& info) { return info.param.name; }

void PrintTo(const Example& example, std::ostream* out) { *out << example.folder << "/" << example.name; }

class LegacyTemplate : public ::testing::TestWithParam<Example> {};

// The example's template, and for fill-refined-lots its lot template, saved by LibreOffice as
// Word 97-2003; the program converts them back, fills, and must write what it writes from the
// Office Open XML templates. The conversions it keeps must hold every bookmark and every table
// of the templates, by the same names and numbers.
TEST_P(LegacyTemplate, FilledLikeTheOfficeOpenXmlTemplate)
{
    SKIP_WITHOUT_LIBREOFFICE();
    const Example& example = GetParam();
    Workplace work(example);
    std::vector<fs::path> templates{example.Template()};
    const bool lot_template = example.Program() == "fill-refined-lots";
    if (lot_template)
        templates.push_back(kExamples / example.folder / kLotTemplate);
    SaveAsWord97(templates, work.dir() / "legacy", work.dir());
    fs::copy_file(work.dir() / "legacy" / (example.name + ".doc"), work.Target());
    if (lot_template)
        fs::copy_file(work.dir() / "legacy" / kLotTemplate, work.Bin() / kLotTemplate);

    const ProgramRun legacy = work.Run();
    EXPECT_EQ(legacy.status, 0) << legacy.err;
    EXPECT_EQ(legacy.out, work.Filled().string() + "\n");
    ASSERT_TRUE(fs::exists(work.Filled()));

    // The same fill from the Office Open XML template.
    TempDir plain;
    fs::copy_file(example.Template(), plain / (example.name + ".doc"));
    fs::copy_file(example.Data(), plain / (example.name + ".txt"));
    const ProgramRun expected = testing_support::RunBounded(fs::path(FILL_BIN_DIR) / example.Program(),
                                                            {(plain / (example.name + ".txt")).string()}, plain.path());
    ASSERT_EQ(expected.status, 0) << expected.err;
    ExpectSameContents(ContentsOf(work.Filled()), ContentsOf(plain / (example.name + ".filled.docx")), "filled");

    // What the conversion kept of each template.
    const auto conversions = CachedConversions(work.Cache());
    ASSERT_EQ(conversions.size(), templates.size());
    EXPECT_EQ(work.OfficeRuns(), templates.size());
    // The conversions in the order of the templates: the lot template has the fewer tables.
    std::vector<Contents> kept;
    for (const auto& conversion : conversions)
        kept.push_back(ContentsOf(conversion));
    std::vector<Contents> originals;
    for (const auto& original : templates)
        originals.push_back(ContentsOf(original));
    const auto by_tables = [](const Contents& a, const Contents& b) { return a.tables.size() > b.tables.size(); };
    std::sort(kept.begin(), kept.end(), by_tables);
    std::sort(originals.begin(), originals.end(), by_tables);
    for (size_t i = 0; i < kept.size(); ++i)
        ExpectSameContents(kept[i], originals[i], "template " + std::to_string(i + 1));

    // LibreOffice's import leaves some bookmarks started twice, never ended: what is kept, and
    // so what is filled, holds nothing Word would repair.
    for (const auto& conversion : conversions)
        EXPECT_EQ(Findings(conversion), std::vector<std::string>{}) << conversion.filename().string();
    EXPECT_EQ(Findings(work.Filled()), std::vector<std::string>{}) << "filled";
}

INSTANTIATE_TEST_SUITE_P(legacy, LegacyTemplate, ::testing::ValuesIn(ShippedExamples()), TestName);

class LegacySingleTable : public testing::Test {
protected:
    void SetUp() override
    {
        if (!LibreOfficeInstalled())
            GTEST_SKIP() << "LibreOffice is not installed (scripts/test.sh installs libreoffice-writer-nogui)";
        SaveAsWord97({example_.Template()}, legacy_.path(), legacy_);
    }
    void Place(const Workplace& work) const { fs::copy_file(legacy_ / (example_.name + ".doc"), work.Target()); }

    Example example_{"single_table", "single_table"};
    TempDir legacy_;
};

std::string CellsOf(const fs::path& file)
{
    const auto document = engine::Document::Load(file);
    return document->CellText(1, 1, 2) + "|" + document->CellText(1, 4, 3) + "|" + document->CellText(1, 5, 3);
}

const std::string kFilledCells = "50:20:0030405:123|Земли населенных пунктов|Для индивидуального жилищного строительства";

TEST_F(LegacySingleTable, TheSecondFillConvertsNothingAndADamagedCacheEntryIsMadeAgain)
{
    Workplace work(example_);
    Place(work);
    ASSERT_EQ(work.Run().status, 0);
    EXPECT_EQ(work.OfficeRuns(), 1u);
    EXPECT_EQ(CellsOf(work.Filled()), kFilledCells);

    fs::remove(work.Filled());
    const ProgramRun second = work.Run();
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(work.OfficeRuns(), 1u) << "the second fill started LibreOffice";
    EXPECT_EQ(CellsOf(work.Filled()), kFilledCells);

    // A cache entry damaged in place: the bytes of its middle overwritten.
    const auto conversions = CachedConversions(work.Cache());
    ASSERT_EQ(conversions.size(), 1u);
    std::string bytes = ReadBytes(conversions[0]);
    std::fill(bytes.begin() + static_cast<long>(bytes.size() / 2), bytes.begin() + static_cast<long>(bytes.size() / 2 + 64), 'x');
    WriteBytes(conversions[0], bytes);
    fs::remove(work.Filled());
    const ProgramRun third = work.Run();
    EXPECT_EQ(third.status, 0) << third.err;
    EXPECT_EQ(third.err, "");
    EXPECT_EQ(work.OfficeRuns(), 2u) << "the damaged entry was not made again";
    EXPECT_EQ(CellsOf(work.Filled()), kFilledCells);
}

TEST_F(LegacySingleTable, FourFillsAtOnceFromOneTemplate)
{
    std::vector<std::unique_ptr<Workplace>> works;
    std::string command;
    const fs::path cache = legacy_ / "shared-cache";
    for (int i = 0; i < 4; ++i) {
        works.push_back(std::make_unique<Workplace>(example_));
        Place(*works.back());
        const Workplace& work = *works.back();
        command += "(env XDG_CACHE_HOME=" + Quoted(cache) + " timeout -s KILL " + std::to_string(kLimitSeconds) + " " +
                   Quoted(work.Bin() / example_.Program()) + " " + Quoted(work.Data()) + " >" +
                   Quoted(work.dir() / "out") + " 2>&1; echo $? >" + Quoted(work.dir() / "status") + ") & ";
    }
    RunCommandLine(command + "wait", legacy_.path());
    for (const auto& work : works) {
        EXPECT_EQ(ReadBytes(work->dir() / "status"), "0\n") << ReadBytes(work->dir() / "out");
        EXPECT_EQ(CellsOf(work->Filled()), kFilledCells);
    }
    EXPECT_FALSE(CachedConversions(cache).empty());
}

TEST_F(LegacySingleTable, PdfAndWord97CopiesHoldTheFilledValues)
{
    Workplace work(example_);
    Place(work);
    const fs::path output = work.dir() / "out" / "участок 1.docx";
    fs::create_directories(output.parent_path());
    const ProgramRun run = work.Run({"--pdf", "--doc", "-o", output.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const fs::path pdf = work.dir() / "out" / "участок 1.pdf", doc = work.dir() / "out" / "участок 1.doc";
    EXPECT_EQ(run.out, output.string() + "\n" + pdf.string() + "\n" + doc.string() + "\n");
    EXPECT_FALSE(fs::exists(work.Filled())) << "the default output was written as well";
    EXPECT_EQ(CellsOf(output), kFilledCells);

    const ProgramRun text = RunCommandLine("pdftotext " + Quoted(pdf) + " -", work.dir().path());
    ASSERT_EQ(text.status, 0) << text.err;
    for (const char* value : {"50:20:0030405:123", "Земли населенных пунктов", "Для индивидуального"})
        EXPECT_THAT(text.out, HasSubstr(value));

    ASSERT_TRUE(fill::IsLegacyWordFile(doc));
    fill::OfficeConverter().Convert(doc, fill::kOfficeOpenXml, work.dir() / "back.docx");
    EXPECT_EQ(CellsOf(work.dir() / "back.docx"), kFilledCells);
}

// A target LibreOffice cannot read, or no LibreOffice at all: one line naming the target,
// status 2, nothing written.
TEST_F(LegacySingleTable, ATemplateThatCannotBeConvertedWritesNothing)
{
    Workplace damaged(example_);
    WriteBytes(damaged.Target(), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(4000, '\0'));
    Workplace without(example_);
    Place(without);
    struct Case {
        const Workplace& work;
        std::string path;
        std::string says;
    } cases[] = {
        {damaged, "", "LibreOffice could not convert it"},
        {without, "/nonexistent", "apt install libreoffice-writer-nogui"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = c.work.Run({}, c.path);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_THAT(run.err, HasSubstr("fill-single-table: cannot open the document " + c.work.Target().string() + ": "));
        EXPECT_THAT(run.err, HasSubstr(c.says));
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(c.work.Filled()));
        EXPECT_TRUE(CachedConversions(c.work.Cache()).empty());
    }
}

} // namespace
