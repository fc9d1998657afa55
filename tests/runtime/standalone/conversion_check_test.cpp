#include "runtime/office/office_converter.h"
#include "runtime/standalone/conversion_check.h"
#include "support/package_checks.h"
#include "support/test_support.h"

#include <engine/document.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

fs::path Package(const testing_support::TempDir& dir, const std::string& name, const std::string& body)
{
    const fs::path file = dir / name;
    engine::Document::FromBodyXml(body)->Save(file);
    return file;
}

std::vector<std::string> Findings(const fs::path& file)
{
    return testing_support::StructuralFindings(testing_support::ReadPackageEntries(file));
}

// LibreOffice's bookmark faults are mended in place; the bookmark Word keeps stays.
TEST(ConversionCheck, LibreOfficesBookmarkFaultsAreMended)
{
    testing_support::TempDir dir;
    const fs::path converted =
        Package(dir, "converted.docx",
                R"(<w:p><w:bookmarkStart w:id="0" w:name="Mp"/><w:bookmarkEnd w:id="0"/><w:r><w:t>x</w:t></w:r></w:p>)"
                R"(<w:p><w:bookmarkStart w:id="1" w:name="Mp"/><w:r><w:t>y</w:t></w:r></w:p>)");
    ASSERT_FALSE(Findings(converted).empty());
    fill::CheckConversion(converted, dir / "lot.doc");
    EXPECT_EQ(Findings(converted), std::vector<std::string>{});
    EXPECT_EQ(engine::Document::Load(converted)->BookmarkNames(), std::vector<std::string>{"Mp"});
}

// A fault that is not LibreOffice's known one refuses the template, naming it and the fault.
TEST(ConversionCheck, AFaultLeftRefusesTheTemplate)
{
    testing_support::TempDir dir;
    const fs::path converted = Package(
        dir, "converted.docx",
        R"(<w:p><w:hyperlink r:id="rId99"><w:r><w:t>x</w:t></w:r></w:hyperlink></w:p>)");
    const auto findings = Findings(converted);
    ASSERT_FALSE(findings.empty());
    try {
        fill::CheckConversion(converted, dir / "lot.doc");
        ADD_FAILURE() << "a faulty conversion passed";
    } catch (const fill::ConversionError& error) {
        EXPECT_EQ(std::string(error.what()), (dir / "lot.doc").string() +
                                                 ": LibreOffice's conversion of it holds a fault that Word would repair: " +
                                                 findings.front());
    }
}

} // namespace
