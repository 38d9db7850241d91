/*
 * Starts a program with the caller's environment, waits for it to end and turns a bad start or
 * result into an exception that names the command.
 */
#include "tools/media/ChildProcess.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace lumora::media {

namespace {

std::string describe(const std::vector<std::string>& arguments) {
    std::string text;
    for (const auto& a : arguments) text += (text.empty() ? "" : " ") + ("'" + a + "'");
    return text;
}

} // namespace

void ChildProcess::run(const std::vector<std::string>& arguments) {
    if (arguments.empty()) throw std::invalid_argument("ChildProcess::run needs a program name");
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns its error number, so that is used here and not errno.
    if (started != 0) throw std::runtime_error("cannot start " + describe(arguments) + ": " + std::strerror(started));
    int status = 0;
    // A signal can interrupt the wait; after EINTR the child still has to be collected, so wait
    // again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("lost track of " + describe(arguments));
    }
    // status is the raw wait value: exit code 1 appears as 256 in the message.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("failed (status " + std::to_string(status) + "): " + describe(arguments));
}

} // namespace lumora::media
