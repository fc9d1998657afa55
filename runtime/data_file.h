#pragma once
// Reading the line-oriented data file: lines end at LF, a CR right before the LF is not part of
// the line, any other CR is dropped, the byte 0x1A ends the data. Text is UTF-8 once read.
#include "runtime/errors.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fill {

// Whether a read applies the end-of-data check, which throws EndOfDataReached.
enum class EndCheck { None, Apply };

class DataFile {
public:
    // Reads the whole file; throws DataFileError naming the file when it cannot be opened or read.
    static DataFile Open(const std::filesystem::path& file);
    // A data file over the given raw bytes; name is used in error texts.
    static DataFile FromBytes(std::string bytes, std::string name);

    // Reads the next line as a named value; past the end it gives "" without error.
    // With EndCheck::Apply throws EndOfDataReached when the data is at its end and the line is empty.
    std::string ReadValue(EndCheck check = EndCheck::None);
    // Reads the next line as the current line; same end rules as ReadValue.
    const std::string& ReadCurrent(EndCheck check = EndCheck::None);
    // The current line; "" before the first ReadCurrent.
    const std::string& Current() const { return current_; }
    // No byte left, or the next byte is 0x1A (the data is decoded up to it).
    bool AtEnd() const { return next_ >= text_.size(); }

    // The current line's first character is "#"; throws DataError when the current line is empty.
    bool IsEndMarker() const;
    // The current line's first character is `marker`; throws DataError when the current line is empty.
    bool StartsWith(char marker) const;
    // The current line's second character as 0 to 9; throws DataError when it is missing or not a digit.
    int KindDigit() const;
    // Advances to the header "#<code>" (one or two characters compared), applying the end-of-data
    // check to each line read, then reads the section's first line as current. Throws DataError on an empty line.
    void SeekSection(std::string_view code);

    // Number of the last line read (from 1); 0 before any read.
    int LineNumber() const { return line_number_; }
    // Number of the data line last read as the current line; a read past the end of the data
    // leaves it as it was, so it moves on only when a line of the data is taken. 0 before any.
    int CurrentDataLine() const { return current_data_line_; }
    const std::string& Name() const { return name_; }

private:
    DataFile(std::string bytes, bool ansi, std::size_t text_from, std::string name)
        : text_(std::move(bytes)), ansi_(ansi), name_(std::move(name)), next_(text_from) {}
    std::string NextLine();
    [[noreturn]] void Fail(const std::string& what) const;

    // The bytes as read, cut at 0x1A; a line is decoded when it is read, so that the data is
    // never held twice.
    std::string text_;
    bool ansi_ = false;  // the lines are in the ANSI code page, not UTF-8
    std::string name_;
    std::size_t next_ = 0;
    std::size_t given_back_ = 0;  // the bytes before it are read and their pages given back
    std::string current_;
    int line_number_ = 0;
    int current_line_number_ = 0;
    int current_data_line_ = 0;
};

// The fields of the last record line split, numbered from 1, with a fixed capacity.
class FieldList {
public:
    explicit FieldList(int capacity);
    int Capacity() const { return static_cast<int>(fields_.size()); }
    // Field k; "" for k outside 1..capacity.
    const std::string& operator[](int k) const;
    // Sets field k; does nothing for k outside 1..capacity (fields past the capacity are dropped).
    void Set(int k, std::string value);

private:
    std::vector<std::string> fields_;
};

// Splits a record line at ";": fields 1..count are cleared first, then every field of the line
// is stored from 1 on (past the capacity dropped); a trailing ";" adds no field; "" sets none.
void SplitFields(std::string_view line, int count, FieldList& fields);

} // namespace fill
