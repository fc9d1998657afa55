#pragma once
#include <stdexcept>
#include <string>

namespace fill {

// Every failure a fill job knows about. Guards catch this type and nothing else.
class FillError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The data file breaks the line grammar where a recipe tests it; carries file and line.
class DataError : public FillError {
public:
    DataError(std::string file, int line, const std::string& what)
        : FillError(file + ":" + std::to_string(line) + ": " + what), file_(std::move(file)), line_(line) {}
    const std::string& File() const { return file_; }
    int Line() const { return line_; }

private:
    std::string file_;
    int line_;
};

// The data file cannot be opened or read.
class DataFileError : public FillError {
public:
    using FillError::FillError;
};

// A Word automation call failed; names the call and what Word (or the engine) said.
class AutomationError : public FillError {
public:
    AutomationError(std::string call, const std::string& reason)
        : FillError(call + ": " + reason), call_(std::move(call)) {}
    const std::string& Call() const { return call_; }

private:
    std::string call_;
};

// Not an error: the end-of-data check tripped and the fill job ends at once.
// Deliberately outside the FillError hierarchy so that no guard swallows it.
struct EndOfDataReached {};

} // namespace fill
