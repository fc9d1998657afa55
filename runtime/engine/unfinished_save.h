#pragma once
// The engine's save in progress, for a program's interrupt handlers.

namespace fill {

// Removes the temporary file of the engine's save in progress and keeps any later save from
// making one (engine/unfinished_save.h: safe in a signal handler on Linux). Never fails.
void RemoveUnfinishedSave() noexcept;

} // namespace fill
