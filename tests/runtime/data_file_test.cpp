#include "runtime/data_file.h"
#include "runtime/text_encoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fill {
namespace {

const std::string kName = "test.dat";

DataFile Data(std::string bytes) {
    return DataFile::FromBytes(std::move(bytes), kName);
}

// --- line grammar ---------------------------------------------------------------------------

struct ReadStep {
    std::string line;
    bool at_end;   // AtEnd() right after the read
};

struct LineCase {
    const char* what;
    std::string bytes;
    std::vector<ReadStep> reads;
};

TEST(DataFileLines, ReadsLinesByTheLineGrammar) {
    const std::string long_line(100000, 'x');
    const LineCase cases[] = {
        {"LF", "a\nb\n", {{"a", false}, {"b", true}, {"", true}, {"", true}}},
        {"CRLF", "a\r\nb\r\n", {{"a", false}, {"b", true}, {"", true}}},
        {"lone CR dropped", "a\rb\r\n\rc", {{"ab", false}, {"c", true}, {"", true}}},
        {"CR at the very end", "a\r", {{"a", true}, {"", true}}},
        {"CRs in a row, and a line of CRs only", "\ra\r\r\rb\r\n\r\r\nc", {{"ab", false}, {"", false}, {"c", true}}},
        {"no trailing line break", "a\nb", {{"a", false}, {"b", true}, {"", true}}},
        {"empty lines", "\n\nx", {{"", false}, {"", false}, {"x", true}}},
        {"0x1A cuts the data", "a\n\x1A" "b\n", {{"a", true}, {"", true}}},
        {"0x1A inside a line", "ab\x1A" "c\nd\n", {{"ab", true}, {"", true}}},
        {"0x1A first", "\x1A" "a\n", {{"", true}}},
        {"empty data", "", {{"", true}, {"", true}}},
        {"long line", long_line + "\r\nz", {{long_line, false}, {"z", true}}},
        {"UTF-8 text", "Участок\n№ 5\n", {{"Участок", false}, {"№ 5", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataFile file = Data(c.bytes);
        EXPECT_EQ(file.AtEnd(), c.bytes.empty() || c.bytes[0] == '\x1A');
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            SCOPED_TRACE("read " + std::to_string(i + 1));
            EXPECT_EQ(file.ReadCurrent(), c.reads[i].line);
            EXPECT_EQ(file.Current(), c.reads[i].line);
            EXPECT_EQ(file.AtEnd(), c.reads[i].at_end);
            EXPECT_EQ(file.LineNumber(), static_cast<int>(i + 1));
        }
    }
}

// A file of many megabytes gives back the pages of what it has read as it goes; every line,
// however it lies across the stretches given back, still reads whole.
TEST(DataFileLines, ALargeFileReadsEveryLineWhileGivingBackWhatItRead) {
    std::vector<std::string> lines;
    std::string bytes;
    for (int i = 0; bytes.size() < (std::size_t{26} << 20); ++i) {
        lines.push_back("record " + std::to_string(i) + ";" + std::string(i * 7919 % 4099, static_cast<char>('a' + i % 26)));
        bytes += lines.back() + "\r\n";
    }
    DataFile file = Data(std::move(bytes));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = file.ReadValue();
        if (line != lines[i]) FAIL() << "line " << i + 1 << " reads \"" << line.substr(0, 40) << "\"";
    }
    EXPECT_TRUE(file.AtEnd());
}

TEST(DataFileLines, ReadValueLeavesTheCurrentLineAlone) {
    DataFile file = Data("\nvalue\nnext\n");
    EXPECT_EQ(file.Current(), "");
    EXPECT_EQ(file.LineNumber(), 0);
    file.ReadCurrent();
    EXPECT_EQ(file.ReadValue(), "value");
    EXPECT_EQ(file.Current(), "");
    EXPECT_EQ(file.LineNumber(), 2);
    // Errors name the current line (1), not the last one read (2).
    try {
        file.IsEndMarker();
        FAIL() << "no DataError";
    } catch (const DataError& e) {
        EXPECT_EQ(e.Line(), 1);
    }
    EXPECT_EQ(file.ReadCurrent(), "next");
}

// --- end-of-data check ----------------------------------------------------------------------

struct EndCase {
    std::string bytes;
    int trips_at;   // the checked read that throws EndOfDataReached
};

TEST(DataFileEndCheck, TripsOnAnEmptyLineAtTheEnd) {
    const EndCase cases[] = {
        {"a\nb", 3},              // the last line without a break is still read
        {"a\nb\n", 3},
        {"a\n\n", 2},             // empty and at the end
        {"\nb\n", 3},             // an empty line followed by more lines does not trip
        {"\n\n", 2},
        {"\r\n", 1},
        {"", 1},
        {"a\n\n\x1A\nmore\n", 2},
    };
    for (const auto& c : cases) {
        for (const bool use_value : {false, true}) {
            SCOPED_TRACE(testing::PrintToString(c.bytes) + (use_value ? " ReadValue" : " ReadCurrent"));
            DataFile file = Data(c.bytes);
            for (int read = 1; read < c.trips_at; ++read) {
                if (use_value) {
                    EXPECT_NO_THROW(file.ReadValue(EndCheck::Apply)) << "read " << read;
                } else {
                    EXPECT_NO_THROW(file.ReadCurrent(EndCheck::Apply)) << "read " << read;
                }
            }
            if (use_value) {
                EXPECT_THROW(file.ReadValue(EndCheck::Apply), EndOfDataReached);
            } else {
                EXPECT_THROW(file.ReadCurrent(EndCheck::Apply), EndOfDataReached);
            }
        }
    }
}

TEST(DataFileEndCheck, NoCheckNeverThrows) {
    DataFile file = Data("a\n\n");
    for (int read = 0; read < 4; ++read) EXPECT_NO_THROW(file.ReadCurrent());
    EXPECT_EQ(file.ReadValue(), "");
}

// --- end marker, start character, kind digit ------------------------------------------------

struct MarkerCase {
    std::string line;
    std::optional<bool> end_marker;   // nullopt: DataError
    std::optional<bool> dollar;       // StartsWith('$'); nullopt: DataError
    std::optional<int> kind;          // nullopt: DataError
};

TEST(DataFileMarkers, TestsTheCurrentLinesCharacters) {
    const MarkerCase cases[] = {
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"#", true, false, std::nullopt},
        {"#x", true, false, std::nullopt},
        {"#7", true, false, 7},
        {"#70", true, false, 7},
        {"#0", true, false, 0},
        {"#9", true, false, 9},
        {"#/", true, false, std::nullopt},   // just below '0'
        {"#:", true, false, std::nullopt},   // just above '9'
        {"#Ж", true, false, std::nullopt},   // a Cyrillic second character is no digit
        {"Ж7", false, false, 7},             // the second character, not the second byte
        {"$1", false, true, 1},
        {"x#", false, false, std::nullopt},
        {" #1", false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        DataFile file = Data("first\n" + c.line + "\ntail\n");
        file.ReadCurrent();
        file.ReadCurrent();
        const auto check_error = [&](auto call) {
            try {
                call();
                ADD_FAILURE() << "no DataError";
            } catch (const DataError& e) {
                EXPECT_EQ(e.File(), kName);
                EXPECT_EQ(e.Line(), 2);
            }
        };
        if (c.end_marker) {
            EXPECT_EQ(file.IsEndMarker(), *c.end_marker);
        } else {
            check_error([&] { file.IsEndMarker(); });
        }
        if (c.dollar) {
            EXPECT_EQ(file.StartsWith('$'), *c.dollar);
        } else {
            check_error([&] { file.StartsWith('$'); });
        }
        if (c.kind) {
            EXPECT_EQ(file.KindDigit(), *c.kind);
        } else {
            check_error([&] { file.KindDigit(); });
        }
    }
}

TEST(DataFileMarkers, EmptyLineErrorSaysWhatWasExpected) {
    DataFile file = Data("\nx\n");
    file.ReadCurrent();
    try {
        file.IsEndMarker();
        FAIL() << "no DataError";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "test.dat:1: empty line where a line beginning with \"#\" was expected");
    }
}

TEST(DataFileMarkers, ControlCharactersOfTheLineAreEscapedInTheError) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"#\0z"s, "test.dat:1: second character of line \"#\\x00z\" is not a kind digit"},
        {"\0"s, "test.dat:1: line \"\\x00\" has no second character where a kind digit was expected"},
        {"#\x1B\t"s, "test.dat:1: second character of line \"#\\x1B\\t\" is not a kind digit"},
    };
    for (const auto& [line, message] : cases) {
        DataFile file = Data(line + "\n");
        file.ReadCurrent();
        try {
            file.KindDigit();
            ADD_FAILURE() << "no DataError for " << message;
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

// --- section search -------------------------------------------------------------------------

enum class Outcome { Found, EndOfData, Error };

struct SeekCase {
    const char* what;
    std::string bytes;
    int reads_before;
    std::string code;
    Outcome outcome;
    std::string first_line;   // Found: the section's first line
    int line;                 // Found: its number; Error: the number of the empty line
};

TEST(DataFileSeekSection, FindsTheHeaderOrStops) {
    const SeekCase cases[] = {
        {"current line is the header", "#1\nfirst\n", 1, "1", Outcome::Found, "first", 2},
        {"header further on", "x\n#2\n#1\nfirst\n", 1, "1", Outcome::Found, "first", 4},
        {"one character code, longer header", "x\n#45\nfirst\n", 1, "4", Outcome::Found, "first", 3},
        {"two character code", "x\n#1\n#10x\nfirst\n", 1, "10", Outcome::Found, "first", 4},
        {"#1 is no header for 10", "x\n#1\n", 1, "10", Outcome::EndOfData, "", 0},
        {"lone # is no header", "x\n#\n#3\nfirst\n", 1, "3", Outcome::Found, "first", 4},
        {"other headers skipped", "#2\nrow\n#20\n#21\nfirst\n", 1, "21", Outcome::Found, "first", 5},
        {"first line read without check", "x\n#1\n", 1, "1", Outcome::Found, "", 3},
        {"Cyrillic lines skipped", "Участок\n#Ж\n#5\nfirst\n", 1, "5", Outcome::Found, "first", 4},
        {"header never comes", "x\ny\n", 1, "1", Outcome::EndOfData, "", 0},
        {"header never comes, no line break", "x\ny", 1, "1", Outcome::EndOfData, "", 0},
        {"header cut off by 0x1A", "x\n\x1A#1\nfirst\n", 1, "1", Outcome::EndOfData, "", 0},
        {"empty line in between", "x\n\ny\n#1\nfirst\n", 1, "1", Outcome::Error, "", 2},
        {"empty current line", "\n#1\nfirst\n", 1, "1", Outcome::Error, "", 1},
        {"nothing read yet", "#1\nfirst\n", 0, "1", Outcome::Error, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataFile file = Data(c.bytes);
        for (int i = 0; i < c.reads_before; ++i) file.ReadCurrent();
        switch (c.outcome) {
        case Outcome::Found:
            ASSERT_NO_THROW(file.SeekSection(c.code));
            EXPECT_EQ(file.Current(), c.first_line);
            EXPECT_EQ(file.LineNumber(), c.line);
            break;
        case Outcome::EndOfData:
            EXPECT_THROW(file.SeekSection(c.code), EndOfDataReached);
            break;
        case Outcome::Error:
            try {
                file.SeekSection(c.code);
                ADD_FAILURE() << "no DataError";
            } catch (const DataError& e) {
                EXPECT_EQ(e.Line(), c.line);
            }
            break;
        }
    }
}

TEST(DataFileSeekSection, EndMarkerOfOneSectionIsTheHeaderOfTheNext) {
    DataFile file = Data("#1\nrow 1\n#2\nrow 2\n#\n");
    file.ReadCurrent();
    file.SeekSection("1");
    EXPECT_EQ(file.Current(), "row 1");
    EXPECT_FALSE(file.IsEndMarker());
    file.ReadCurrent();
    ASSERT_TRUE(file.IsEndMarker());
    file.SeekSection("2");
    EXPECT_EQ(file.Current(), "row 2");
    EXPECT_EQ(file.LineNumber(), 4);
}

// --- fields ---------------------------------------------------------------------------------

struct SplitCase {
    std::string before;   // an earlier split with before_count
    int before_count;
    std::string line;
    int count;
    int capacity;
    std::vector<std::string> expected;   // fields 1..capacity
};

TEST(SplitFields, SplitsAtSemicolons) {
    const SplitCase cases[] = {
        {"", 0, "a;b;c", 3, 4, {"a", "b", "c", ""}},
        {"", 0, "a;;c", 3, 3, {"a", "", "c"}},
        {"", 0, ";a", 2, 2, {"", "a"}},
        {"", 0, " a ; b ", 2, 2, {" a ", " b "}},                  // no trimming
        {"", 0, "Участок;12", 2, 2, {"Участок", "12"}},
        {"p;q;r", 3, "a;b;", 3, 3, {"a", "b", ""}},               // a trailing ";" adds no field
        {"p;q", 2, ";", 1, 2, {"", "q"}},
        {"p;q;r", 3, "abc", 3, 3, {"abc", "", ""}},               // no ";": the whole line
        {"x;y;z;w", 4, "", 3, 5, {"", "", "", "w", ""}},          // "" sets none, clears 1..count
        {"p;q;r;s", 4, "a", 2, 4, {"a", "", "r", "s"}},           // fields above count kept
        {"p;q;r", 3, "a;b;c;d", 2, 4, {"a", "b", "c", "d"}},      // fields above count still stored
        {"", 0, "a;b;c;d", 4, 2, {"a", "b"}},                     // past the capacity dropped
        {"", 0, "a;b", 2, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before + " then " + c.line);
        FieldList fields(c.capacity);
        SplitFields(c.before, c.before_count, fields);
        SplitFields(c.line, c.count, fields);
        ASSERT_EQ(fields.Capacity(), c.capacity);
        for (int k = 1; k <= c.capacity; ++k) EXPECT_EQ(fields[k], c.expected[k - 1]) << "field " << k;
        EXPECT_EQ(fields[0], "");
        EXPECT_EQ(fields[c.capacity + 1], "");
    }
}

TEST(FieldList, OutOfRangeReadsEmptyAndIgnoresWrites) {
    FieldList fields(2);
    for (const int k : {-1, 0, 3, 100}) fields.Set(k, "x");
    fields.Set(2, "b");
    EXPECT_EQ(fields[1], "");
    EXPECT_EQ(fields[2], "b");
    for (const int k : {-1, 0, 3, 100}) EXPECT_EQ(fields[k], "") << k;
    EXPECT_EQ(FieldList(0)[1], "");
}

// --- decoding -------------------------------------------------------------------------------

struct DecodeCase {
    const char* what;
    std::string bytes;
    std::string text;
};

TEST(DecodeDataText, TakesUtf8OrFallsBackToWindows1251) {
    const DecodeCase cases[] = {
        {"ASCII", "abc 123;#", "abc 123;#"},
        {"Windows-1251", "\xD3\xF7\xE0\xF1\xF2\xEE\xEA", "Участок"},
        {"Windows-1251 upper half", "\xA8\xB8\xB9\x88", "Ёё№€"},
        {"UTF-8", "Участок", "Участок"},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" "Участок", "Участок"},
        {"BOM only", "\xEF\xBB\xBF", ""},
        {"BOM later is kept", "a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},
        {"four-byte UTF-8", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"invalid UTF-8 after a BOM", "\xEF\xBB\xBF\xD3", "п»їУ"},
        {"mixed: UTF-8 then a 1251 byte", "Уч\xE0", "РЈС‡а"},
        {"overlong lead", "\xC0\xE0", "Аа"},
        {"overlong three-byte form", "\xE0\x80\xAF", "аЂЇ"},
        {"missing continuation", "\xE0\xF1", "ас"},
        {"cut-off sequence", "\xD0", "Р"},
        {"surrogate", "\xED\xA0\x80", "н\u00A0Ђ"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "фђЂЂ"},
        {"0x98 is undefined", "a\x98" "b", "a\uFFFD" "b"},
        {"only three-byte characters", "\x88\xB9\x98\x98", "€№\uFFFD\uFFFD"},
        {"NUL and control bytes in Windows-1251", std::string("\xE0\0\x01\x7F\xFF", 5), std::string("а\0\x01\x7Fя", 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeDataText(c.bytes), c.text);
    }
}

// The whole file decides the encoding, though each line is decoded only when it is read.
TEST(DecodeDataText, EveryLineIsReadInTheEncodingOfTheWholeFile) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"UTF-8 throughout", "Уч\r\nок\n", {"Уч", "ок"}},
        {"a BOM before the first line only", "\xEF\xBB\xBFУч\nок", {"Уч", "ок"}},
        {"a later 1251 byte makes earlier UTF-8 lines 1251 too", "Уч\r\n\xE0\n", {"РЈС‡", "а"}},
        {"CR inside a 1251 line dropped", "\xD3\r\xF7\n\x98", {"Уч", "\uFFFD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataFile file = Data(c.bytes);
        std::vector<std::string> lines;
        while (!file.AtEnd()) lines.push_back(file.ReadCurrent());
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(DecodeDataText, DataIsCutAt0x1ABeforeDecoding) {
    // The byte after 0x1A would make the text invalid UTF-8; it is never looked at.
    DataFile file = Data("Участок\n\x1A\xFF");
    EXPECT_EQ(file.ReadCurrent(), "Участок");
    EXPECT_TRUE(file.AtEnd());
}

// --- files ----------------------------------------------------------------------------------

TEST(DataFileOpen, MissingFileIsADataFileError) {
    const std::string path = testing::TempDir() + "no_such_dir_data_file_test/missing.dat";
    try {
        DataFile::Open(path);
        FAIL() << "no DataFileError";
    } catch (const DataFileError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot open data file " + path + ": No such file or directory");
    }
}

TEST(DataFileOpen, ReadsAWindows1251File) {
    const std::filesystem::path path =
        std::filesystem::path(testing::TempDir()) / ("data_file_test_" + std::to_string(getpid()) + ".dat");
    {
        std::ofstream out(path, std::ios::binary);
        out << "#1\r\n\xD3\xF7\xE0\xF1\xF2\xEE\xEA;12\r\n#\r\n\x1A" "garbage\r\n";
    }
    DataFile file = DataFile::Open(path);
    std::filesystem::remove(path);
    EXPECT_EQ(file.Name(), path.string());
    file.ReadCurrent();
    file.SeekSection("1");
    FieldList fields(3);
    SplitFields(file.Current(), 3, fields);
    EXPECT_EQ(fields[1], "Участок");
    EXPECT_EQ(fields[2], "12");
    EXPECT_TRUE(file.ReadCurrent(EndCheck::Apply) == "#");
    EXPECT_TRUE(file.AtEnd());
    EXPECT_THROW(file.ReadCurrent(EndCheck::Apply), EndOfDataReached);
}

} // namespace
} // namespace fill
