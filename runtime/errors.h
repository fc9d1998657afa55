#pragma once
// The fill job's errors, each carrying its context: the data file and line, the data file as
// a whole, or the automation call that failed; and the end of the data, which is no error.
#include "messages/translation.h"

#include <stdexcept>
#include <string>

namespace fill {

// Every failure a fill job knows about. Guards catch this type and nothing else, a StalledLoop
// excepted.
class FillError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The data file breaks the line grammar where a recipe tests it; carries file and line.
class DataError : public FillError {
public:
    DataError(std::string file, int line, const std::string& what)
        // TRANSLATORS: the data file, the line's number, then what is wrong with the line.
        : FillError(messages::Tr("{1}:{2}: {3}", file, line, what)), file_(std::move(file)), line_(line) {}
    const std::string& File() const { return file_; }
    int Line() const { return line_; }

private:
    std::string file_;
    int line_;
};

// A loop over the data file would go round again although its last turn took no new line of
// the data as the current line: the same line would steer the same turn for ever. Names the
// line the stalled turn began on and the table it was filling (0: none). Guards let it pass, so
// that it ends the whole recipe; the job counts it as one swallowed error.
class StalledLoop : public DataError {
public:
    // `loop` names the loop in the user's language ("lot").
    StalledLoop(std::string file, int line, const std::string& loop, int table)
        : DataError(std::move(file), line,
                    table > 0 ? messages::Tr("a {1} turn at table {2} read no new line of the data file; the recipe ends here", loop, table)
                              : messages::Tr("a {1} turn read no new line of the data file; the recipe ends here", loop)),
          table_(table) {}
    int Table() const { return table_; }

private:
    int table_;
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
        // TRANSLATORS: what was being done (a Word call such as Documents.Open, or a step of the
        // fill), then what went wrong.
        : FillError(messages::Tr("{1}: {2}", call, reason)), call_(std::move(call)) {}
    const std::string& Call() const { return call_; }

private:
    std::string call_;
};

// The target is open in Word already, maybe filled and unsaved by an earlier run: Word's Open
// would hand back that copy, and filling it again would fill it twice. Outside the FillError
// hierarchy so that the open guard lets it escape to the user, who closes it and runs again.
class DocumentAlreadyOpen : public std::runtime_error {
public:
    explicit DocumentAlreadyOpen(const std::string& document)
        // TRANSLATORS: the target document's path.
        : std::runtime_error(messages::Tr("{1} is open in Word already: close it, or save it under another name, "
                                          "and run the program again",
                                          document)) {}
};

// Not an error: the end-of-data check tripped and the fill job ends at once.
// Deliberately outside the FillError hierarchy so that no guard swallows it.
struct EndOfDataReached {};

} // namespace fill
