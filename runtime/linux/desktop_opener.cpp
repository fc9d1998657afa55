#include "runtime/linux/desktop_opener.h"

#include "runtime/message_text.h"
#include "runtime/utf8_path.h"

#include "messages/translation.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace fill {

bool ShowingTurnedOff()
{
    const char* value = std::getenv("CADASTRE_FILL_NO_OPEN");
    return value && *value;
}

std::string OpenWithDesktop(const std::filesystem::path& file)
{
    const std::string shown = EscapeControlCharacters(PathToUtf8(file));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Nothing of its own on our streams: standard output carries the paths written.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Absolute, so that a name starting with "-" is never taken for one of xdg-open's options.
    std::error_code ignored;
    std::string program = "xdg-open", argument = std::filesystem::absolute(file, ignored).string();
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == ENOENT)
        // TRANSLATORS: the filled copy's path.
        return messages::Tr("{1} is not shown: the desktop has no opener (xdg-open was not found; it comes with xdg-utils)", shown);
    if (spawned != 0)
        return messages::Tr("{1} is not shown: xdg-open cannot be started: {2}", shown, std::strerror(spawned));
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return messages::Tr("{1} is not shown: xdg-open cannot be started: {2}", shown, std::strerror(errno));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {};
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // TRANSLATORS: the filled copy's path, then xdg-open's exit status.
    return messages::Tr("{1} is not shown: xdg-open failed (exit status {2})", shown, code);
}

} // namespace fill
