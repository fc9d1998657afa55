#pragma once
// The program's form and its fill job: derive the paths, open the target document in Word,
// open the data file, run the recipe under its guard, close the data file.
#include "runtime/data_file.h"
#include "runtime/errors.h"
#include "runtime/platform.h"
#include "runtime/recipe.h"
#include "runtime/word_automation.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fill {

class TForm1;

// A value that found no place: its bookmark is not in the document. Names the data file, the
// line the value came from, the bookmark and the value.
struct UnplacedValue {
    std::string file;
    int line = 0;
    std::string bookmark;
    std::string value;
};

// The state of one run of the fill job, handed to the recipe.
class FillJob {
public:
    FillJob(TForm1& form, DataFile data);

    DataFile& Data() { return data_; }
    FieldList& Fields() { return fields_; }
    // WordApplication1, ActiveDocument and Selection of the target document's Word.
    WordApplication& Word();
    WordDocument& Document() { return Word().ActiveDocument(); }
    WordSelection& Selection() { return Word().Selection(); }
    // WordApplication2, the Word that holds the deliverable's second document; throws
    // AutomationError when the deliverable has none.
    WordApplication& SecondWord();
    TForm1& Form() { return form_; }

    // One pass of the message pump.
    void Pump();
    // The form's InsertIntoBookmarkName in the deliverable's variant; an absent bookmark is
    // skipped, the value kept as one without a place, from `line` of the data file (by default
    // the line last read).
    void InsertIntoBookmarkName(std::string_view name, std::string_view text, int line = 0);
    // Counts one value written into the document (a bookmark's or a cell's).
    void ValueWritten();

    // Runs body; a FillError inside it ends the body, is reported as swallowed, and gives false.
    // The end-of-data check passes through, and so does a StalledLoop, which ends the recipe.
    template <class Body>
    bool Guard(std::string_view what, Body&& body)
    {
        try {
            body();
            return true;
        } catch (const StalledLoop&) {
            throw;
        } catch (const FillError& error) {
            Swallowed(what, error);
            return false;
        }
    }

    // The kind K, set from the first line's kind digit by the jobs that read it.
    int kind = 0;

private:
    friend class TForm1;
    void Swallowed(std::string_view what, const FillError& error);

    TForm1& form_;
    DataFile data_;
    FieldList fields_;
};

// Form1: the program's only form, never shown in a normal run. Holds the Word automation
// component and runs the fill job when it is created.
class TForm1 {
public:
    TForm1(Platform& platform, const Recipe& recipe, std::vector<std::string> arguments);

    // The creation handler: runs Word1Click; an error that escapes it propagates to the
    // program's edge (the error report), which then keeps the form for a rerun.
    void FormCreate();
    // The fill job. Escaped errors (data file missing, bad first kind digit) propagate.
    void Word1Click(TForm1* sender);
    // Writes text at a bookmark in the deliverable's variant; nothing happens when it does not
    // exist. Gives whether it did.
    bool InsertIntoBookmarkName(std::string_view name, std::string_view text);

    WordApplication& WordApplication1;
    // The second automation component (connect kind NewInstance), created only for a recipe
    // with a second document; nullptr otherwise.
    WordApplication* const WordApplication2;
    Platform& platform() { return platform_; }
    const Recipe& recipe() const { return recipe_; }

    // Outcome of the last job, read by the program's edge.
    const std::filesystem::path& TargetPath() const { return target_path_; }
    // The recipe's second document beside the executable; empty when it has none.
    const std::filesystem::path& SecondDocumentPath() const { return second_document_path_; }
    // The document whose opening failed, when OpenFailure is set.
    const std::filesystem::path& OpenFailedDocument() const { return open_failed_document_; }
    bool DocumentOpened() const { return document_opened_; }
    const std::optional<std::string>& OpenFailure() const { return open_failure_; }
    int SwallowedErrors() const { return swallowed_errors_; }
    // The values of the last job that found no place, in the order they came; and how many
    // values it wrote at bookmarks and into cells.
    const std::vector<UnplacedValue>& UnplacedValues() const { return unplaced_values_; }
    int ValuesWritten() const { return values_written_; }
    bool TerminationRequested() const { return termination_requested_; }

private:
    friend class FillJob;
    void RunRecipe(FillJob& job);

    Platform& platform_;
    Recipe recipe_;
    std::vector<std::string> arguments_;
    std::filesystem::path target_path_;
    std::filesystem::path second_document_path_;
    std::filesystem::path open_failed_document_;
    bool document_opened_ = false;
    std::optional<std::string> open_failure_;
    int swallowed_errors_ = 0;
    std::vector<UnplacedValue> unplaced_values_;
    int values_written_ = 0;
    bool termination_requested_ = false;
};

// The target document's path: the data-file path less its last three characters, then "doc"
// (characters, not bytes); a path of three characters or fewer, or none, gives "doc".
std::string TargetDocumentPath(std::string_view data_path);

} // namespace fill
