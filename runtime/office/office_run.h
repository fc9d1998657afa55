#pragma once
// What running LibreOffice takes on each platform: finding it, and one bounded run of it whose
// whole process tree ends when the time limit passes.
#include "runtime/office/office_converter.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fill {

// LibreOffice's executable: "soffice", else "libreoffice", on PATH (Linux); the registry's App
// Paths for soffice.exe, else LibreOffice's install key (Windows). nullopt when none is found.
std::optional<std::filesystem::path> FindLibreOffice();

// The message for a conversion of `what` that needs LibreOffice where none is installed, with
// the ways out this platform has.
std::string LibreOfficeMissing(const std::string& what);

// The --help paragraph on Word 97-2003 templates: what converts them on this platform and where
// the conversions are kept.
std::string ConversionHelp();

// Whether LibreOffice runs here with no network at all: on Linux where the system lets a
// process make a network namespace of its own; never on Windows. Asked once a process.
bool OfficeRunsOffline();

enum class RunEnd { Exited, TimedOut, Interrupted, NotStarted };

struct RunResult {
    RunEnd end = RunEnd::Exited;
    int status = 0;  // the exit status, for Exited
};

// Runs `arguments` (the executable first) with no input and its output in `log`, as a process
// tree of its own that is killed whole when `limit` passes or the program is interrupted, and
// once the run ends; where OfficeRunsOffline holds, without a network (a child that cannot be
// cut off is not started). Throws ConversionError naming `what` when it cannot be set up.
RunResult RunBounded(const std::vector<std::string>& arguments, const std::filesystem::path& log,
                     std::chrono::seconds limit, const std::string& what);

// After an Interrupted run and the cleaning up: ends the program as the interruption would have.
[[noreturn]] void EndAsInterrupted();

} // namespace fill
