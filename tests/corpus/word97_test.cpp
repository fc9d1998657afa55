// Word 97-2003 documents nobody here wrote (../shared/corpus/word97, saved by Word) through the
// legacy path: looked into for links to other computers (finding none), LibreOffice's
// conversion, mended and checked, then the engine. Each is filled by
// a program that finds none of its bookmarks, and pasted whole as fill-refined-lots' lot
// template; the conversion the programs keep must hold nothing Word would repair, and each
// output nothing that conversion did not already have. The conversions are kept in one cache
// for the whole suite, so that each document is converted once. One test per document.
#include "corpus/corpus_files.h"
#include "corpus/lot_template_paste.h"
#include "corpus/output_faults.h"
#include "support/bounded_run.h"
#include "support/package_checks.h"
#include "support/test_support.h"

#include "runtime/office/compound_file.h"
#include "runtime/office/file_sha256.h"
#include "runtime/office/office_run.h"
#include "runtime/office/outside_references.h"
#include "runtime/office/template_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using corpus_testing::NewFaults;
using testing_support::TempDir;

const fs::path kCorpus = fs::path(FILL_SOURCE_DIR) / ".." / "shared" / "corpus" / "word97";
const fs::path kExamples = fs::path(FILL_SOURCE_DIR) / "examples";
// The cache the programs keep conversions in ($XDG_CACHE_HOME/cadastre-fill/templates).
const fs::path kCacheHome = fs::path(WORD97_CACHE_DIR);
constexpr int kProgramLimitSeconds = 300;

class Word97Document : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        if (GetParam().empty())
            GTEST_SKIP() << "no corpus at " << kCorpus.string() << ": the Word 97-2003 documents are not checked";
        if (!fill::FindLibreOffice())
            GTEST_SKIP() << "LibreOffice is not installed (scripts/test.sh installs libreoffice-writer-nogui)";
        input_ = kCorpus / GetParam();
        setenv("XDG_CACHE_HOME", kCacheHome.c_str(), 1);
    }

    // The conversion the programs kept for the document; empty when none was kept.
    fs::path KeptConversion() const
    {
        const fs::path folder = kCacheHome / "cadastre-fill" / "templates";
        std::ifstream reference(folder / (fill::FileSha256(input_) + ".checked.ref"));
        std::string hash;
        std::getline(reference, hash);
        return hash.empty() ? fs::path() : folder / (hash + ".docx");
    }

    fs::path input_;
    TempDir dir_;
};

TEST_P(Word97Document, ConvertedFilledAndPastedWithoutFaults)
{
    std::vector<std::string> report;

    // Where the system cannot keep LibreOffice off the network, it would still be converted: it
    // can be looked into, and the paths Word keeps as notes (printer, template, earlier saves,
    // where a picture came from) are no links.
    try {
        for (const auto& reference : fill::OutsideReferences(testing_support::ReadBytes(input_)))
            report.push_back("taken for a link to another computer: " + reference);
    } catch (const fill::CompoundFileError& error) {
        report.push_back(std::string("cannot be looked into for links: ") + error.what());
    }

    // Round trip: fill-lot-bookmarks finds none of its bookmarks in it.
    fs::copy_file(input_, dir_ / "lot.doc");
    fs::copy_file(kExamples / "lot_bookmarks" / "lot_bookmarks.txt", dir_ / "lot.txt");
    const auto round_trip = testing_support::RunBounded(fs::path(FILL_BIN_DIR) / "fill-lot-bookmarks",
                                                        {(dir_ / "lot.txt").string()}, dir_.path(), kProgramLimitSeconds);
    if (round_trip.status != 0)
        report.push_back("round trip: status " + std::to_string(round_trip.status) + ": " + round_trip.err);
    const fs::path conversion = KeptConversion();
    if (conversion.empty() || !fs::exists(conversion)) {
        ADD_FAILURE() << GetParam() << ": no conversion was kept: " << round_trip.err;
        return;
    }
    for (const auto& finding : testing_support::StructuralFindings(testing_support::ReadPackageEntries(conversion)))
        report.push_back("conversion: " + finding);
    const corpus_testing::Baseline converted = corpus_testing::BaselineOf(conversion);
    if (fs::exists(dir_ / "lot.filled.docx"))
        for (const auto& fault : NewFaults(dir_ / "lot.filled.docx", {converted}))
            report.push_back("round trip: " + fault);
    else
        report.push_back("round trip: nothing written");

    // Pasted whole as the lot template for every lot after the first of the example's three.
    const auto pasted = corpus_testing::PastedAsLotTemplate(input_, dir_.path(), {converted}, kProgramLimitSeconds);
    report.insert(report.end(), pasted.begin(), pasted.end());

    for (const auto& line : report)
        ADD_FAILURE() << GetParam() << ": " << line;
}

INSTANTIATE_TEST_SUITE_P(corpus, Word97Document, ::testing::ValuesIn(corpus_testing::CorpusFiles(kCorpus, ".doc")),
                         corpus_testing::CorpusTestName);

} // namespace
