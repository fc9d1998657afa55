#pragma once
// A save writes its output through a temporary file beside it, renamed over the output once
// whole. A program ended by an interrupt calls RemoveUnfinishedSave from its handler, so that
// no temporary file is left beside the user's files.
namespace engine {

// Removes the temporary file of the save in progress, where it has a name, and keeps any later
// save from making another: the program is ending. Safe in a signal handler on Linux (one
// unlink); on Windows, where a console's handler runs on a thread of its own, it waits for the
// save to finish making or renaming its file. Never fails.
void RemoveUnfinishedSave() noexcept;

} // namespace engine
