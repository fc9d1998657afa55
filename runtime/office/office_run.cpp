// Running LibreOffice on Linux: found on PATH, run by fork and exec as a process group of its
// own, which a time limit or a signal to the program kills whole.
#include "runtime/office/office_run.h"

#include "messages/translation.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace fill {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> FindOnPath(std::string_view name)
{
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        const size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty())
            continue;
        const fs::path candidate = fs::path(folder) / name;
        if (access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate))
            return candidate;
    }
    return std::nullopt;
}

// The child's process group while it runs, for the signal handlers; 0 when none runs.
volatile sig_atomic_t g_child_group = 0;
volatile sig_atomic_t g_interrupting_signal = 0;

extern "C" void KillChildAndRemember(int signal)
{
    g_interrupting_signal = signal;
    if (g_child_group > 0)
        kill(-g_child_group, SIGKILL);
}

// While it lives, an interrupt, a hang-up or a termination request kills the child's whole
// process group instead of leaving LibreOffice running on; the signal is raised again once the
// conversion's folder is gone.
class InterruptForwarding {
public:
    InterruptForwarding()
    {
        struct sigaction action {};
        action.sa_handler = KillChildAndRemember;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < kSignals.size(); ++i)
            sigaction(kSignals[i], &action, &previous_[i]);
    }
    ~InterruptForwarding()
    {
        for (size_t i = 0; i < kSignals.size(); ++i)
            sigaction(kSignals[i], &previous_[i], nullptr);
    }
    InterruptForwarding(const InterruptForwarding&) = delete;
    InterruptForwarding& operator=(const InterruptForwarding&) = delete;

private:
    static constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, 3> previous_{};
};

} // namespace

// A network of its own for the child, with nothing in it, so that no document LibreOffice reads
// makes it fetch anything: a new network namespace (in a user namespace of its own where the
// program is not root, the user mapped to itself). What the child needs is made before the fork;
// Enter makes only system calls. Where the system allows no such namespace the child runs as it
// is, and the profile's settings, with the look into legacy templates before they are
// converted, are what keep LibreOffice off the network.
class NetworkIsolation {
public:
    NetworkIsolation()
        : uid_map_(std::to_string(geteuid()) + " " + std::to_string(geteuid()) + " 1\n"),
          gid_map_(std::to_string(getegid()) + " " + std::to_string(getegid()) + " 1\n") {}

    // Gives whether the child now has a network of its own.
    bool Enter() const noexcept
    {
        // Root with the right to do it, else anyone in a user namespace of their own.
        if (unshare(CLONE_NEWNET) == 0)
            return true;
        if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
            return false;
        Write("/proc/self/setgroups", "deny\n");
        Write("/proc/self/uid_map", uid_map_);
        Write("/proc/self/gid_map", gid_map_);
        return true;
    }

private:
    static void Write(const char* file, const std::string& text) noexcept
    {
        const int descriptor = open(file, O_WRONLY | O_CLOEXEC);
        if (descriptor < 0)
            return;
        [[maybe_unused]] const ssize_t written = write(descriptor, text.data(), text.size());
        close(descriptor);
    }

    std::string uid_map_;
    std::string gid_map_;
};

bool OfficeRunsOffline()
{
    static const bool offline = [] {
        const NetworkIsolation isolation;
        const pid_t child = fork();
        if (child == 0)
            _exit(isolation.Enter() ? 0 : 1);
        if (child < 0)
            return false;
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return offline;
}

RunResult RunBounded(const std::vector<std::string>& arguments, const fs::path& log, std::chrono::seconds limit,
                     const std::string& what)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int log_fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (log_fd < 0 || null_fd < 0)
        throw ConversionError(messages::Tr("{1}: cannot prepare LibreOffice's run: {2}", what, std::strerror(errno)));

    const NetworkIsolation isolation;
    const bool offline = OfficeRunsOffline();
    InterruptForwarding forwarding;
    g_interrupting_signal = 0;
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        // Where the checks before the run counted on it, a child left on the network ends here.
        if (!isolation.Enter() && offline)
            _exit(127);
        dup2(null_fd, STDIN_FILENO);
        dup2(log_fd, STDOUT_FILENO);
        dup2(log_fd, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    const int fork_error = errno;
    close(log_fd);
    close(null_fd);
    if (child < 0)
        throw ConversionError(messages::Tr("{1}: cannot start LibreOffice: {2}", what, std::strerror(fork_error)));
    setpgid(child, child);  // also here, so that the group exists before any kill below
    g_child_group = child;

    RunResult result;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (done < 0 && errno != EINTR)
            break;
        if (g_interrupting_signal != 0 || std::chrono::steady_clock::now() >= deadline) {
            result.end = g_interrupting_signal != 0 ? RunEnd::Interrupted : RunEnd::TimedOut;
            kill(-child, SIGKILL);
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // What the group started and left behind (soffice.bin under its launcher) goes with it.
    kill(-child, SIGKILL);
    g_child_group = 0;
    if (result.end == RunEnd::Exited && g_interrupting_signal != 0)
        result.end = RunEnd::Interrupted;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        result.end = result.end == RunEnd::Exited ? RunEnd::NotStarted : result.end;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::optional<fs::path> FindLibreOffice()
{
    if (auto found = FindOnPath("soffice"))
        return found;
    return FindOnPath("libreoffice");
}

std::string LibreOfficeMissing(const std::string& what)
{
    return messages::Tr(
        "{1}: converting it needs LibreOffice, which is not installed (Debian: apt install libreoffice-writer-nogui)", what);
}

std::string ConversionHelp()
{
    // TRANSLATORS: a paragraph of the --help text; keep the package and folder names and the layout.
    return messages::Tr("A target (or lot template) saved by Word 97-2003 is converted by LibreOffice\n"
                        "(libreoffice-writer-nogui) and then filled like any other; the conversion is kept in\n"
                        "$XDG_CACHE_HOME/cadastre-fill (else ~/.cache/cadastre-fill), so that the next fill from\n"
                        "the same template converts nothing.\n");
}

void EndAsInterrupted()
{
    const int signal = g_interrupting_signal;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}

} // namespace fill
