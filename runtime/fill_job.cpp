#include "runtime/fill_job.h"

#include "runtime/second_document.h"
#include "runtime/text_encoding.h"
#include "runtime/utf8_path.h"

#include "messages/translation.h"

#include <string>

namespace fill {

using messages::Tr;
using messages::TrContext;

std::string TargetDocumentPath(std::string_view data_path)
{
    std::size_t end = data_path.size();
    for (int dropped = 0; dropped < 3 && end > 0; ++dropped) {
        --end;
        while (end > 0 && IsUtf8Continuation(data_path[end]))
            --end;
    }
    return std::string(data_path.substr(0, end)) + "doc";
}

FillJob::FillJob(TForm1& form, DataFile data)
    : form_(form), data_(std::move(data)), fields_(form.recipe().field_capacity) {}

WordApplication& FillJob::Word() { return form_.WordApplication1; }

WordApplication& FillJob::SecondWord()
{
    if (!form_.WordApplication2)
        throw AutomationError("WordApplication2", Tr("the deliverable has no second Word"));
    return *form_.WordApplication2;
}

void FillJob::Pump() { form_.platform().ProcessMessages(); }

void FillJob::InsertIntoBookmarkName(std::string_view name, std::string_view text, int line)
{
    if (form_.InsertIntoBookmarkName(name, text))
        ++form_.values_written_;
    else
        form_.unplaced_values_.push_back({data_.Name(), line > 0 ? line : data_.LineNumber(), std::string(name), std::string(text)});
}

void FillJob::ValueWritten() { ++form_.values_written_; }

void FillJob::Swallowed(std::string_view what, const FillError& error)
{
    ++form_.swallowed_errors_;
    // TRANSLATORS: the step of the fill that an error ended, then the error.
    form_.platform().ReportSwallowed(form_.recipe().program, Tr("{1}: {2}", what, error.what()));
}

TForm1::TForm1(Platform& platform, const Recipe& recipe, std::vector<std::string> arguments)
    : WordApplication1(platform.CreateWordApplication(ConnectKind::RunningOrNew)),
      WordApplication2(recipe.second_document.empty() ? nullptr
                                                      : &platform.CreateWordApplication(ConnectKind::NewInstance)),
      platform_(platform), recipe_(recipe), arguments_(std::move(arguments)) {}

void TForm1::FormCreate()
{
    Word1Click(this);
    termination_requested_ = true;
}

bool TForm1::InsertIntoBookmarkName(std::string_view name, std::string_view text)
{
    WordDocument& document = WordApplication1.ActiveDocument();
    if (!document.BookmarksExists(name))
        return false;
    if (recipe_.bookmarks == BookmarkVariant::InsertAfter) {
        document.BookmarkRangeInsertAfter(name, text);
    } else {
        document.BookmarkSelect(name);
        WordApplication1.Selection().TypeText(text);
    }
    return true;
}

void TForm1::Word1Click(TForm1*)
{
    // 1. The two paths.
    const std::string data_path = arguments_.size() > 1 ? arguments_[1] : std::string();
    target_path_ = PathFromUtf8(TargetDocumentPath(data_path));
    if (WordApplication2)
        second_document_path_ = fill::SecondDocumentPath(platform_.ExecutableFolder(), PathFromUtf8(recipe_.second_document));
    document_opened_ = false;
    open_failure_.reset();
    swallowed_errors_ = 0;
    unplaced_values_.clear();
    values_written_ = 0;

    // 2. Guarded block A: connect and open (the second document in a Word of its own after the
    // target); any failure ends the job at once.
    try {
        open_failed_document_ = target_path_;
        WordApplication1.Connect();
        platform_.ProcessMessages();
        WordApplication1.DocumentsOpen(target_path_, recipe_.open_form);
        document_opened_ = true;
        platform_.ProcessMessages();
        if (WordApplication2) {
            open_failed_document_ = second_document_path_;
            WordApplication2->Connect();
            WordApplication2->DocumentsOpen(second_document_path_, recipe_.open_form);
            platform_.ProcessMessages();
        }
        WordApplication1.ActiveDocument().Select();
    } catch (const FillError& error) {
        open_failure_ = error.what();
        // No Word is left hidden, holding what it opened, for the user's next Word to attach
        // to: each one this job connected is shown, though none is closed.
        for (WordApplication* word : {&WordApplication1, WordApplication2}) {
            if (!word)
                continue;
            try {
                word->SetVisible(true);
            } catch (const FillError&) {
            }
        }
        return;
    }

    // 3, 4. Let Word settle, then show it with the document (the second Word first).
    platform_.ProcessMessages();
    platform_.SleepOneMillisecond();
    platform_.ProcessMessages();
    if (WordApplication2) {
        WordApplication2->SetVisible(true);
        WordApplication2->ShowMe();
    }
    WordApplication1.SetVisible(true);
    WordApplication1.ShowMe();
    platform_.ProcessMessages();

    try {
        // 5, 6. Unguarded: a missing data file or a bad first kind digit escapes the job.
        FillJob job(*this, DataFile::Open(PathFromUtf8(data_path)));
        if (recipe_.start == RecipeStart::KindDigitRead) {
            job.Data().ReadCurrent();
            job.kind = job.Data().KindDigit();
            platform_.ProcessMessages();
        }
        // 7. The recipe, under guard B unless it guards its own sections.
        RunRecipe(job);
        // 8. The data file is closed when the job's state goes.
    } catch (const EndOfDataReached&) {
        // The end-of-data check leaves the job at once.
    }
}

void TForm1::RunRecipe(FillJob& job)
{
    try {
        if (recipe_.guard == RecipeGuard::PerSection)
            recipe_.run(job);
        else
            job.Guard(TrContext("step of the fill", "recipe"), [&] { recipe_.run(job); });
    } catch (const StalledLoop& error) {
        // A loop that would have gone round for ever ends the recipe here, past every guard
        // inside it; what was filled stays, and the run counts one swallowed error.
        job.Swallowed(TrContext("step of the fill", "recipe stopped"), error);
    }
}

} // namespace fill
