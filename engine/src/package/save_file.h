#pragma once
// The file a save writes: made beside its output (on Linux without a name where the file system
// allows it, O_TMPFILE, so that even an uncatchable kill leaves nothing), named only once it is
// whole and then renamed over the output. While it has a temporary name it is known to
// RemoveTemporaryOfSave.
#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

// Removes the temporary file of the save in progress, where it has a name, and keeps any later
// save from making another (engine/unfinished_save.h says where it is safe). Never fails.
void RemoveTemporaryOfSave() noexcept;

class SaveFile {
public:
    // Makes the file beside `output`; throws Error "<output>: cannot be written: <why>" when it
    // cannot be made.
    explicit SaveFile(const std::filesystem::path& output);
    // Closes and removes the file unless it was committed.
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // The stream to write the bytes to (binary).
    std::FILE* Stream() const { return stream_; }
    // Closes the stream and puts the file in the output's place (over a file there). Gives ""
    // when it is there, else the system's text for what failed (the destructor then removes it).
    std::string Commit();

private:
    std::filesystem::path output_;
    std::filesystem::path temporary_;  // its name while it has one; empty while it has none
    std::FILE* stream_ = nullptr;
    bool committed_ = false;
};

} // namespace engine
