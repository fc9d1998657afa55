#pragma once
// A recipe: the document-specific part of a fill job, and how the job around it is set up.
#include "runtime/word_automation.h"

#include <functional>
#include <string_view>

namespace fill {

class FillJob;

// Which of InsertIntoBookmarkName's two variants a deliverable uses for all its bookmarks.
enum class BookmarkVariant { InsertAfter, SelectAndType };
// What the job reads before the recipe: nothing, or the first line and its kind digit.
enum class RecipeStart { NothingRead, KindDigitRead };
// Whether the job runs the recipe under one guard, or the recipe guards each of its sections.
enum class RecipeGuard { WholeRecipe, PerSection };

struct Recipe {
    std::string_view program;  // the deliverable's name, "fill-single-table"
    std::string_view summary = {};  // one line for --help: what the deliverable fills
    OpenForm open_form = OpenForm::TwelveArguments;
    BookmarkVariant bookmarks = BookmarkVariant::InsertAfter;
    RecipeStart start = RecipeStart::NothingRead;
    RecipeGuard guard = RecipeGuard::WholeRecipe;
    int field_capacity = 7;
    std::function<void(FillJob& job)> run;
    // A document of the deliverable's own, opened from the program's folder in WordApplication2
    // (a Word instance always started anew) right after the target; empty for none.
    std::string_view second_document = {};
};

} // namespace fill
