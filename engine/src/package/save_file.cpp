#include "package/save_file.h"

#include "xml/text.h"

#include <engine/errors.h>

#include "messages/translation.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace engine {

namespace {

// The named temporary file of the save in progress, for the signal handlers: the path is
// written only while the interrupting signals are blocked and `g_named` is false.
char g_temporary[PATH_MAX];
std::atomic<bool> g_named{false};
std::atomic<bool> g_ending{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Blocks the signals a program removes its temporary file on (SIGINT, SIGTERM, SIGHUP) while
// it lives, so that a file is never made or renamed without the handler knowing of it.
class InterruptsHeld {
public:
    InterruptsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~InterruptsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    sigset_t previous_;
};

// Makes the named file known to the handlers; call with the interrupts held.
void Remember(const std::filesystem::path& file)
{
    const std::string& name = file.native();
    if (name.size() >= sizeof g_temporary)
        return;  // no such path can be made anyway
    std::memcpy(g_temporary, name.c_str(), name.size() + 1);
    g_named.store(true);
}

void Forget() { g_named.store(false); }

// The temporary name at `attempt`: "<output>.tmp", then ".tmp1", ".tmp2", …
std::filesystem::path TemporaryName(const std::filesystem::path& output, int attempt)
{
    std::filesystem::path name = output;
    name += attempt == 0 ? std::string(".tmp") : ".tmp" + std::to_string(attempt);
    return name;
}

[[noreturn]] void CannotWrite(const std::filesystem::path& output, const std::string& why)
{
    throw Error(messages::Tr("{1}: cannot be written: {2}", Utf8Path(output), why));
}

} // namespace

void RemoveTemporaryOfSave() noexcept
{
    g_ending.store(true);
    if (g_named.load())
        unlink(g_temporary);
}

SaveFile::SaveFile(const std::filesystem::path& output) : output_(output)
{
    const std::filesystem::path folder = output.parent_path();
    int descriptor = open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        // A file system without unnamed files (or a kernel before them): a free temporary name.
        const InterruptsHeld held;
        for (int attempt = 0; attempt < 1000 && descriptor < 0; ++attempt) {
            if (g_ending.load())
                CannotWrite(output, std::strerror(EINTR));
            const std::filesystem::path candidate = TemporaryName(output, attempt);
            descriptor = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (descriptor >= 0) {
                temporary_ = candidate;
                Remember(candidate);
            } else if (errno != EEXIST) {
                CannotWrite(output, std::strerror(errno));
            }
        }
        if (descriptor < 0)
            CannotWrite(output, messages::Tr("no free temporary name"));
    }
    stream_ = fdopen(descriptor, "wb");
    if (!stream_) {
        const int failure = errno;
        close(descriptor);
        if (!temporary_.empty()) {
            const InterruptsHeld held;
            unlink(temporary_.c_str());
            Forget();
        }
        CannotWrite(output, std::strerror(failure));
    }
}

SaveFile::~SaveFile()
{
    if (stream_)
        std::fclose(stream_);
    if (!committed_ && !temporary_.empty()) {
        const InterruptsHeld held;
        unlink(temporary_.c_str());
        Forget();
    }
}

std::string SaveFile::Commit()
{
    const InterruptsHeld held;
    if (g_ending.load())
        return std::strerror(EINTR);
    if (temporary_.empty()) {
        // Whole now: it gets a name, the first free temporary one, and is renamed from there
        // (a link cannot replace the output).
        const std::string descriptor_path = "/proc/self/fd/" + std::to_string(fileno(stream_));
        for (int attempt = 0; attempt < 1000 && temporary_.empty(); ++attempt) {
            const std::filesystem::path candidate = TemporaryName(output_, attempt);
            if (linkat(AT_FDCWD, descriptor_path.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
                linkat(fileno(stream_), "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH) == 0) {
                temporary_ = candidate;
                Remember(candidate);
            } else if (errno != EEXIST) {
                return std::strerror(errno);
            }
        }
        if (temporary_.empty())
            return messages::Tr("no free temporary name");
    }
    const int closed = std::fclose(stream_);
    const int close_failure = errno;
    stream_ = nullptr;
    if (closed != 0)
        return std::strerror(close_failure);
    if (rename(temporary_.c_str(), output_.c_str()) != 0)
        return std::strerror(errno);
    committed_ = true;
    Forget();
    return {};
}

} // namespace engine
