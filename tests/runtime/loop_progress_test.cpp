#include "runtime/loop_progress.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace fill {
namespace {

struct TurnCase {
    const char* what;
    std::string bytes;
    std::function<void(DataFile&)> turn;  // what one turn reads
    bool stalls;                          // the next turn is refused
};

TEST(LoopProgress, ATurnMayFollowOnlyOneThatTookANewCurrentLine)
{
    const TurnCase cases[] = {
        {"current line read", "#1\na\n#2\n", [](DataFile& data) { data.ReadCurrent(); }, false},
        {"last line without LF", "#1\na", [](DataFile& data) { data.ReadCurrent(); }, false},
        {"nothing read", "#1\na\n", [](DataFile&) {}, true},
        {"value lines only", "#1\na\nb\n",
         [](DataFile& data) {
             data.ReadValue();
             data.ReadValue();
         },
         true},
        {"current read past the end", "#1\n", [](DataFile& data) { data.ReadCurrent(); }, true},
    };
    for (const auto& c : cases) {
        DataFile data = DataFile::FromBytes(c.bytes, "lots.txt");
        data.ReadCurrent();
        LoopProgress lots(data, "lot");
        lots.BeginTurn(10);
        c.turn(data);
        if (!c.stalls) {
            EXPECT_NO_THROW(lots.BeginTurn(12)) << c.what;
            continue;
        }
        try {
            lots.BeginTurn(12);
            ADD_FAILURE() << c.what << ": the turn after a stalled one began";
        } catch (const StalledLoop& error) {
            // The stalled turn's own line and table.
            EXPECT_EQ(error.File(), "lots.txt") << c.what;
            EXPECT_EQ(error.Line(), 1) << c.what;
            EXPECT_EQ(error.Table(), 10) << c.what;
            EXPECT_EQ(std::string(error.what()),
                      "lots.txt:1: a lot turn at table 10 read no new line of the data file; the recipe ends here")
                << c.what;
        }
    }
}

TEST(LoopProgress, EveryTurnIsMeasuredFromItsOwnStart)
{
    DataFile data = DataFile::FromBytes("a\nb\n", "skip.txt");
    LoopProgress lines(data, "skipped line");
    lines.BeginTurn();  // the first turn never throws, whatever was read before it
    data.ReadCurrent();
    lines.BeginTurn();
    data.ReadCurrent();
    lines.BeginTurn();
    data.ReadCurrent();  // past the end: no new line
    try {
        lines.BeginTurn();
        ADD_FAILURE() << "the turn after a stalled one began";
    } catch (const StalledLoop& error) {
        EXPECT_EQ(error.Line(), 2);
        EXPECT_EQ(error.Table(), 0);
        EXPECT_EQ(std::string(error.what()),
                  "skip.txt:2: a skipped line turn read no new line of the data file; the recipe ends here");
    }
}

} // namespace
} // namespace fill
