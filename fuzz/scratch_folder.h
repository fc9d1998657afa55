#pragma once
#include <filesystem>

namespace fuzzing {

// A folder of this process's own, made on first use under $TMPDIR, else in memory (/dev/shm),
// else under the system's temporary folder, and removed with everything in it when the process
// ends; throws when it cannot be made.
const std::filesystem::path& ScratchFolder();

// Aborts the process with the message on standard error: a harness found a fault.
[[noreturn]] void Fault(const char* what, const char* detail);

} // namespace fuzzing
