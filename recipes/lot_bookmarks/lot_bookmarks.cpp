#include "recipes/lot_bookmarks/lot_bookmarks.h"

#include "runtime/fill_job.h"
#include "runtime/fill_operations.h"
#include "messages/translation.h"

#include <initializer_list>
#include <string_view>

namespace fill::lot_bookmarks {

namespace {

void SkipLine(FillJob& job) { job.Data().ReadValue(); }

void Run(FillJob& job)
{
    SkipLine(job);                                                                          // 1
    ValueLine(job, {"NameLot", "NameLot2", "NameLot3", "NameLot4", "NameLot5", "NameLot6"}); // 2
    ValueLine(job, {"AddressLot", "AddressLot2"});                                          // 3
    ValueLine(job, {"KadUses", "KadUses2", "KadUses3"});                                    // 4
    ValueLine(job, {"UsesPod"});                                                            // 5
    ValueLine(job, {"KadInName"});                                                          // 6
    ValueLine(job, {});                                                                     // 7
    ValueLine(job, {});                                                                     // 8
    ValueLine(job, {"KadInAdres"});                                                         // 9
    ValueLine(job, {"KadInNameS"});                                                         // 10
    ValueLine(job, {"KadInFIO", "KadInFIO2"});                                              // 11
    SkipLine(job);                                                                          // 12
    ValueLine(job, {"Post"});                                                               // 13
    ValueLine(job, {});                                                                     // 14
    ValueLine(job, {});                                                                     // 15
    ValueLine(job, {"CK"});                                                                 // 16
    SkipLine(job);                                                                          // 17
    ValueLine(job, {"AreaLot"});                                                            // 18
    ValueLine(job, {});                                                                     // 19
    ValueLine(job, {});                                                                     // 20
    ValueLine(job, {"KadNumber"});                                                          // 21
    ValueLine(job, {"KadNumberKv"});                                                        // 22
    job.Data().ReadValue(EndCheck::Apply);                                                  // 23
}

} // namespace

const Recipe kRecipe{
    .program = "fill-lot-bookmarks",
    .summary = messages::TrNoop("Fills a lot description through its bookmarks."),
    .open_form = OpenForm::TwelveArguments,
    .bookmarks = BookmarkVariant::SelectAndType,
    .start = RecipeStart::NothingRead,
    .guard = RecipeGuard::WholeRecipe,
    .field_capacity = 7,
    .run = Run,
};

} // namespace fill::lot_bookmarks
