#pragma once
// What the engine throws: a call Word would reject, and a file that cannot be loaded.
#include <stdexcept>

namespace engine {

// A call that Word would reject: the text names what was asked for ("table 36 does not exist").
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be loaded as a document; the text names the file and says what it is.
class LoadError : public Error {
public:
    using Error::Error;
};

} // namespace engine
