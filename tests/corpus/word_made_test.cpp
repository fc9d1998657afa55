// Documents nobody here wrote: every .docx of the shared corpus (made by Word) is filled by a
// program that finds nothing to fill, edited by every table and bookmark operation of the
// engine, and pasted whole as fill-refined-lots' lot template. Each output must hold no fault
// that its inputs did not already have. One test per document, so that ctest spreads them.
#include "corpus/corpus_files.h"
#include "corpus/engine_operations.h"
#include "corpus/lot_template_paste.h"
#include "corpus/output_faults.h"
#include "support/bounded_run.h"
#include "support/package_checks.h"
#include "support/test_support.h"

#include <engine/document.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace {

namespace fs = std::filesystem;
using corpus_testing::Baseline;
using corpus_testing::NewFaults;
using testing_support::PackageEntries;
using testing_support::TempDir;

const fs::path kCorpus = fs::path(FILL_SOURCE_DIR) / ".." / "shared" / "corpus" / "word-made";
const fs::path kExamples = fs::path(FILL_SOURCE_DIR) / "examples";
constexpr int kProgramLimitSeconds = 60;

// Lines "<step>: <fault>" for each fault, so that a failure names what was done.
void Report(const std::string& step, const std::vector<std::string>& faults, std::vector<std::string>& report)
{
    for (const auto& fault : faults)
        report.push_back(step + ": " + fault);
}

// The entries' names with [Content_Types].xml left out: the engine writes that one first, as
// Word does, and every other entry in the order it had.
std::vector<std::string> NamesBesideContentTypes(const PackageEntries& entries)
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : entries)
        if (name != "[Content_Types].xml")
            names.push_back(name);
    return names;
}

// Differences between the input's entries and the output's: names, order and bytes.
std::vector<std::string> EntryDifferences(const PackageEntries& input, const PackageEntries& output)
{
    std::vector<std::string> differences;
    if (NamesBesideContentTypes(input) != NamesBesideContentTypes(output))
        differences.push_back("the entries' names or order changed");
    const bool had_content_types = std::any_of(input.begin(), input.end(), [](const auto& e) { return e.first == "[Content_Types].xml"; });
    if (had_content_types && (output.empty() || output.front().first != "[Content_Types].xml"))
        differences.push_back("[Content_Types].xml is not the first entry");
    for (const auto& [name, bytes] : input) {
        auto same = std::find_if(output.begin(), output.end(), [&](const auto& e) { return e.first == name; });
        if (same != output.end() && same->second != bytes)
            differences.push_back(name + " changed (" + std::to_string(bytes.size()) + " bytes before, " +
                                  std::to_string(same->second.size()) + " after)");
    }
    return differences;
}

class WordMadeDocument : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        if (GetParam().empty())
            GTEST_SKIP() << "no corpus at " << kCorpus.string() << ": the Word-made documents are not checked";
        input_ = kCorpus / GetParam();
        baseline_ = corpus_testing::BaselineOf(input_);
    }

    // Step 1: fill-lot-bookmarks finds none of its bookmarks, so it must write the document back
    // entry for entry.
    void RoundTrip(std::vector<std::string>& report)
    {
        fs::copy_file(input_, dir_ / "lot.doc");
        fs::copy_file(kExamples / "lot_bookmarks" / "lot_bookmarks.txt", dir_ / "lot.txt");
        const auto run = testing_support::RunBounded(fs::path(FILL_BIN_DIR) / "fill-lot-bookmarks", {(dir_ / "lot.txt").string()},
                                                   dir_.path(), kProgramLimitSeconds);
        if (run.status != 0)
            report.push_back("round trip: fill-lot-bookmarks ended with status " + std::to_string(run.status) + ": " + run.err);
        const fs::path output = dir_ / "lot.filled.docx";
        if (!fs::exists(output)) {
            report.push_back("round trip: nothing written");
            return;
        }
        const auto differences = EntryDifferences(baseline_.entries, testing_support::ReadPackageEntries(output));
        Report("round trip", differences, report);
        Report("round trip", NewFaults(output, {baseline_}), report);
    }

    // Step 2: every table and bookmark operation in this process, then a save.
    void EngineOperations(std::vector<std::string>& report)
    {
        const fs::path output = dir_ / "edited.docx";
        try {
            auto document = engine::Document::Load(input_);
            Report("engine operations", corpus_testing::EditEveryTableAndBookmark(*document), report);
            document->Save(output);
        } catch (const std::exception& error) {
            report.push_back(std::string("engine operations: ") + error.what());
            return;
        }
        Report("engine operations", NewFaults(output, {baseline_}), report);
    }

    // Step 3: the document as fill-refined-lots' lot template, pasted whole for every lot after
    // the first of the example's three.
    void PastedAsLotTemplate(std::vector<std::string>& report)
    {
        const auto faults = corpus_testing::PastedAsLotTemplate(input_, dir_.path(), {baseline_}, kProgramLimitSeconds);
        report.insert(report.end(), faults.begin(), faults.end());
    }

    TempDir dir_;
    fs::path input_;
    Baseline baseline_;
};

TEST_P(WordMadeDocument, FilledEditedAndPastedWithoutNewFaults)
{
    std::vector<std::string> report;
    RoundTrip(report);
    EngineOperations(report);
    PastedAsLotTemplate(report);
    for (const auto& line : report)
        ADD_FAILURE() << GetParam() << ": " << line;
}

INSTANTIATE_TEST_SUITE_P(corpus, WordMadeDocument, ::testing::ValuesIn(corpus_testing::CorpusFiles(kCorpus, ".docx")),
                         corpus_testing::CorpusTestName);

} // namespace
