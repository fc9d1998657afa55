// fill-area-accuracy's formula row as Word receives it: the recipe run over the late-bound
// mapping against the recording Word, which answers that no value bookmark exists.
#include "com/recording_word.h"
#include "recipes/lot_area/lot_area.h"
#include "runtime/com/com_word_application.h"
#include "runtime/fill_job.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace com_testing;

class RecordingPlatform : public fill::Platform {
public:
    fill::WordApplication& CreateWordApplication(fill::ConnectKind kind) override
    {
        applications.push_back(std::make_unique<fill::com::ComWordApplication>(
            kind, [this](fill::ConnectKind) { return word.application; }));
        return *applications.back();
    }
    void ProcessMessages() override {}
    void SleepOneMillisecond() override {}
    std::filesystem::path ExecutableFolder() const override { return "/opt/fill"; }
    void ReportSwallowed(std::string_view, std::string_view what) override { swallowed.emplace_back(what); }

    RecordingWord word;
    std::vector<std::string> swallowed;
    std::vector<std::unique_ptr<fill::com::ComWordApplication>> applications;
};

TEST(LotAreaCalls, FormulaRowIsBuiltFromBookmarkMpWithWordsOwnMoves)
{
    testing_support::TempDir dir;
    std::string data;
    for (int line = 1; line <= 19; ++line)
        data += "v" + std::to_string(line) + "\r\n";
    testing_support::WriteBytes(dir / "area.txt", data + "#7\r\n#\r\nx\r\nн1-н4;Метод;0.10\r\n");

    RecordingPlatform platform;
    platform.word.results["Exists"] = false;
    fill::TForm1 form(platform, fill::lot_area::kRecipe, {"fill-area-accuracy", (dir / "area.txt").string()});
    form.FormCreate();
    EXPECT_EQ(form.SwallowedErrors(), 0) << (platform.swallowed.empty() ? "" : platform.swallowed[0]);

    const Lines& calls = platform.word.calls;
    const auto start = std::find(calls.begin(), calls.end(), "call|get " + kAD + ".Bookmarks.Item(\"Mp\")");
    ASSERT_NE(start, calls.end());
    const Lines font = {"get " + kSel + ".Font"};
    EXPECT_EQ(Lines(start - 1, calls.end()),
              Joined({{"get " + kAD + ".Bookmarks", "call|get " + kAD + ".Bookmarks.Item(\"Mp\")",
                       "call " + kAD + ".Bookmarks.Item(\"Mp\").Select()"},
                      OnSelection("EndKey(5, -)"), OnSelection("MoveRight(1, 1, -)"), OnSelection("InsertRows(1)"),
                      OnSelection("Collapse(1)"), OnSelection("TypeText(\"н1-н4\")"),
                      OnSelection("MoveRight(1, 1, -)"), OnSelection("TypeText(\"Метод\")"),
                      OnSelection("MoveRight(1, 1, -)"), OnSelection("TypeText(\"M\")"),
                      font, {"put " + kSel + ".Font.Subscript = 1"}, OnSelection("TypeText(\"t\")"),
                      font, {"put " + kSel + ".Font.Subscript = 0"}, OnSelection("TypeText(\" = \")"),
                      OnSelection("TypeText(\"0.10\")")}));
    EXPECT_EQ(platform.word.LiveIntermediates(), 2) << "the document and its selection";
}

} // namespace
