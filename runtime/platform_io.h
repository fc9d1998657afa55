#pragma once
// What the runtime does differently per platform: opening a file by its path (wide on Windows,
// so any folder or file name works), reading text that is not UTF-8 in the ANSI code page
// (Windows-1251 on Linux, the machine's ANSI code page on Windows), asking for large pages for
// a large file's bytes and giving back those already read, and finding the executable's folder.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace fill {

// Opens the file for binary reading; nullptr with errno set when it cannot be opened.
std::FILE* OpenFileForReading(const std::filesystem::path& file);

// Decodes bytes of the ANSI code page to UTF-8; throws DataFileError when no converter is available.
std::string DecodeAnsiCodePage(std::string_view bytes);

// Hints that a block about to be filled be backed by huge pages, which on Linux makes filling
// it take a fault per two megabytes instead of one per four kilobytes; does nothing for a block
// under 2 MB or where the platform has no such hint.
void AdviseHugePages(char* start, std::size_t bytes);

// Gives the whole 2 MB stretches inside a block back to the system, so that memory asked for
// next reuses them; they read as zeros afterwards. Returns the end of what it gave back (`start`
// when nothing was whole, or where the platform keeps them).
char* GiveBackPages(char* start, std::size_t bytes);

// The folder of the running executable, with no trailing separator; the current folder when it
// cannot be found.
std::filesystem::path ExecutableFolder();

// Writes bytes to `file` so that a power cut leaves the old file or the whole new one under its
// name: a new file beside it, flushed to the disk, renamed over it, and the folder flushed after.
// Gives "" when it is written, else the system's text for what failed (nothing left beside it).
std::string WriteFileDurably(const std::filesystem::path& file, std::string_view bytes);

// Whether another program holds `file` open so that it cannot be replaced (Word and LibreOffice
// on Windows keep a document they show open without sharing it): a sharing violation on
// Windows. False for a file that is not there, and always on Linux, where nothing holds a file
// that way.
bool HeldByAnotherProgram(const std::filesystem::path& file);

} // namespace fill
