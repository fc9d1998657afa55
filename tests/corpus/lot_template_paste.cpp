#include "corpus/lot_template_paste.h"

#include "support/bounded_run.h"

#include "recipes/table_blocks/table_blocks.h"

namespace corpus_testing {

namespace fs = std::filesystem;

std::vector<std::string> PastedAsLotTemplate(const fs::path& document, const fs::path& dir, const std::vector<Baseline>& inputs,
                                             int limit_seconds)
{
    const fs::path examples = fs::path(FILL_SOURCE_DIR) / "examples" / "refined_lots";
    const fs::path bin = dir / "bin";
    fs::create_directory(bin);
    fs::copy_file(fs::path(FILL_BIN_DIR) / "fill-refined-lots", bin / "fill-refined-lots");
    fs::copy_file(document, bin / std::string(fill::table_blocks::kLotTemplateDocument));
    fs::copy_file(examples / "refined_lots.doc", dir / "kpt.doc");
    fs::copy_file(examples / "refined_lots.txt", dir / "kpt.txt");
    const auto run = testing_support::RunBounded(bin / "fill-refined-lots", {(dir / "kpt.txt").string()}, dir, limit_seconds);
    if (run.status == testing_support::kKilledStatus)
        return {"lot template: fill-refined-lots did not end within " + std::to_string(limit_seconds) + " s and was killed"};
    std::vector<std::string> faults;
    // A lot template without the lot's tables leaves a record line current when its section
    // fails; the kind read between sections, outside every guard, then meets that line and its
    // error escapes the job (status 2), as for any line without a kind digit there.
    const bool escaped_kind_read = run.status == 2 && run.err.find("is not a kind digit") != std::string::npos;
    if (run.status != 0 && run.status != 1 && !escaped_kind_read)
        faults.push_back("lot template: fill-refined-lots ended with status " + std::to_string(run.status) + ": " + run.err);
    const fs::path output = dir / "kpt.filled.docx";
    if (!fs::exists(output)) {
        faults.push_back("lot template: nothing written");
        return faults;
    }
    static const Baseline plan = BaselineOf(examples / "refined_lots.doc");
    std::vector<Baseline> known = inputs;
    known.push_back(plan);
    for (const auto& fault : NewFaults(output, known))
        faults.push_back("lot template: " + fault);
    return faults;
}

} // namespace corpus_testing
