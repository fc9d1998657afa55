// A legacy template holding macros that would run when it is opened: LibreOffice reads them as
// code where its settings let it (the control), and our runs neither run them nor carry them
// into the conversion or the filled copy, while every output is still written.
#include "support/bounded_run.h"
#include "support/package_checks.h"
#include "support/test_support.h"

#include "runtime/office/office_converter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

const fs::path kTemplate = fs::path(FILL_SOURCE_DIR) / "tests" / "fixtures" / "macros" / "macro.doc";
// Where the template's macros write when they run.
const fs::path kMarkers = "/tmp/cadastre-fill-macro-ran";

bool HoldsMacros(const testing_support::PackageEntries& entries)
{
    for (const auto& [name, bytes] : entries)
        if (name.find("vbaProject") != std::string::npos || name.find("vbaData") != std::string::npos ||
            name.rfind("Basic/", 0) == 0)
            return true;
    return false;
}

std::string EntryText(const testing_support::PackageEntries& entries, const std::string& name)
{
    for (const auto& [entry, bytes] : entries)
        if (entry == name)
            return bytes;
    return {};
}

TEST(MacroTemplate, ItsMacrosNeitherRunNorAreKept)
{
    fill::OfficeConverter converter;
    if (!converter.Available())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/test.sh installs libreoffice-writer-nogui)";
    TempDir dir;
    fs::remove_all(kMarkers);
    fs::create_directories(kMarkers);

    // The control: LibreOffice with its own default settings reads the project as code.
    const auto control = testing_support::RunBounded(
        *converter.Executable(),
        {"-env:UserInstallation=file://" + (dir / "default-profile").string(), "--headless", "--norestore", "--convert-to",
         "odt", "--outdir", (dir / "control").string(), kTemplate.string()},
        dir.path());
    ASSERT_TRUE(fs::exists(dir / "control" / "macro.odt")) << control.err;
    const auto read_as_code = testing_support::ReadPackageEntries(dir / "control" / "macro.odt");
    EXPECT_NE(EntryText(read_as_code, "Basic/Project/Module1.xml").find("Sub AutoOpen()"), std::string::npos);
    EXPECT_NE(EntryText(read_as_code, "Basic/Project/ThisDocument.xml").find("Sub Document_Open()"), std::string::npos);

    // Filled through the legacy path, with the copy converted to PDF and to Word 97-2003.
    fs::copy_file(kTemplate, dir / "lot.doc");
    fs::copy_file(fs::path(FILL_SOURCE_DIR) / "examples" / "single_table" / "single_table.txt", dir / "lot.txt");
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    const auto run = testing_support::RunBounded(fs::path(FILL_BIN_DIR) / "fill-single-table",
                                                 {"--pdf", "--doc", (dir / "lot.txt").string()}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* output : {"lot.filled.docx", "lot.filled.pdf", "lot.filled.doc"})
        EXPECT_TRUE(fs::exists(dir / output)) << output;
    EXPECT_TRUE(fs::is_empty(kMarkers)) << "a macro of the template ran";
    if (fs::exists(dir / "lot.filled.docx")) {
        EXPECT_FALSE(HoldsMacros(testing_support::ReadPackageEntries(dir / "lot.filled.docx")));
    }
    for (const auto& kept : fs::recursive_directory_iterator(dir / "cache")) {
        if (kept.path().extension() == ".docx") {
            EXPECT_FALSE(HoldsMacros(testing_support::ReadPackageEntries(kept.path()))) << kept.path();
        }
    }
    fs::remove_all(kMarkers);
}

} // namespace
