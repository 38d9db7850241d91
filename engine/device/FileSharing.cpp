#include "engine/device/FileSharing.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace lumora {

bool DesktopFileSharing::share(const std::filesystem::path& file, const std::string& /*mimeType*/) {
    std::error_code error;
    // Absolute, so the opener never reads the name as one of its options.
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (error || !std::filesystem::is_regular_file(absolute, error)) {
        Log::error("share: " + file.string() + " is not a file");
        return false;
    }
    std::string program = opener_;
    std::string argument = absolute.string();
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        Log::error("share: cannot start " + opener_ + ": " + std::strerror(failed));
        return false;
    }
    Log::info("share: " + absolute.string() + " handed to " + opener_);
    // Collect the opener when it ends, so that it leaves no zombie, and log a failing exit.
    std::thread([pid, opener = opener_] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            Log::warning("share: " + opener + " ended with status " + std::to_string(status));
        }
    }).detach();
    return true;
}

} // namespace lumora
