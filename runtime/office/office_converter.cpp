#include "runtime/office/office_converter.h"

#include "runtime/message_text.h"
#include "runtime/office/private_folder.h"

#include "messages/translation.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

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

// A file URL for an absolute path, every byte outside the unreserved set percent-encoded.
std::string FileUrl(const fs::path& absolute)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : absolute.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

// The last line LibreOffice wrote that says something, for the report of a failed run.
std::string LastLine(const fs::path& log)
{
    std::ifstream in(log);
    std::string line, last;
    while (std::getline(in, line))
        if (line.find_first_not_of(" \t\r") != std::string::npos && line.find("javaldx") == std::string::npos)
            last = line;
    return last;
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

enum class RunEnd { Exited, TimedOut, Interrupted };

struct RunResult {
    RunEnd end = RunEnd::Exited;
    int status = 0;
};

// Runs the arguments as a process group of its own with its output in log; kills the group
// when the time limit passes or a signal arrives. Throws ConversionError when it cannot start.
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

    InterruptForwarding forwarding;
    g_interrupting_signal = 0;
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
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
    result.status = status;
    return result;
}

// Copies from to a temporary name beside to, then renames it over to.
void ReplaceWithCopy(const fs::path& from, const fs::path& to)
{
    const fs::path aside = to.string() + ".tmp-" + std::to_string(getpid());
    std::error_code error;
    fs::copy_file(from, aside, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::rename(aside, to, error);
    if (error) {
        std::error_code ignored;
        fs::remove(aside, ignored);
        throw FillError(messages::Tr("{1}: cannot be written: {2}", to.string(), error.message()));
    }
}

} // namespace

OfficeConverter::OfficeConverter(std::chrono::seconds time_limit) : time_limit_(time_limit)
{
    executable_ = FindOnPath("soffice");
    if (!executable_)
        executable_ = FindOnPath("libreoffice");
}

OfficeConverter::OfficeConverter(fs::path executable, std::chrono::seconds time_limit)
    : executable_(std::move(executable)), time_limit_(time_limit) {}

void OfficeConverter::Convert(const fs::path& input, const OfficeFormat& format, const fs::path& output) const
{
    const std::string what = input.string();
    if (!executable_)
        throw ConversionError(messages::Tr(
            "{1}: converting it needs LibreOffice, which is not installed (Debian: apt install libreoffice-writer-nogui)", what));

    PrivateFolder folder("fill-office-");
    // LibreOffice reads a copy under a plain name, so that no lock file or odd name of the
    // user's folder comes into it, and writes into a folder of its own.
    const fs::path source = folder.path() / ("source" + input.extension().string());
    std::error_code error;
    fs::copy_file(input, source, error);
    if (error)
        throw ConversionError(messages::Tr("{1}: cannot be read: {2}", what, error.message()));
    const fs::path out_folder = folder.path() / "out";
    fs::create_directory(out_folder);

    const std::vector<std::string> arguments{
        executable_->string(),
        "-env:UserInstallation=" + FileUrl(folder.path() / "profile"),
        "--headless",
        "--invisible",
        "--nologo",
        "--norestore",
        "--nolockcheck",
        "--nodefault",
        "--convert-to",
        std::string(format.filter),
        "--outdir",
        out_folder.string(),
        source.string(),
    };
    const fs::path log = folder.path() / "log";
    const RunResult run = RunBounded(arguments, log, time_limit_, what);
    if (run.end == RunEnd::Interrupted) {
        const int signal = g_interrupting_signal;
        folder.Remove();
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    if (run.end == RunEnd::TimedOut)
        throw ConversionError(messages::Tr("{1}: LibreOffice did not convert it within {2} s and was stopped", what,
                                           static_cast<long long>(time_limit_.count())));
    const fs::path converted = out_folder / ("source." + std::string(format.extension));
    if (!fs::is_regular_file(converted) || fs::file_size(converted) == 0) {
        std::string reason = LastLine(log);
        if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 127)
            reason = messages::Tr("LibreOffice ({1}) could not be started", executable_->string());
        throw ConversionError(reason.empty() ? messages::Tr("{1}: LibreOffice could not convert it", what)
                                             : messages::Tr("{1}: LibreOffice could not convert it ({2})", what,
                                                            EscapeControlCharacters(reason)));
    }
    ReplaceWithCopy(converted, output);
}

} // namespace fill
