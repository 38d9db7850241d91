/*
 * Runs one of three jobs from the command line: serving over HTTPS, adding a student, or preparing
 * the certificates and printing the authority's path. main() parses the arguments first, then runs
 * the job and turns its exceptions into a message on stderr. Arguments that cannot be parsed end
 * with status 2, a job that throws with status 1.
 */
#include "tools/school-server/CommandLine.h"
#include "tools/school-server/PasswordHash.h"
#include "tools/school-server/SchoolServer.h"
#include "tools/school-server/ServerCertificates.h"
#include "tools/school-server/StudentDirectory.h"

#include <atomic>
#include <csignal>
#include <iostream>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using lumora::school::CommandLine;

void printLine(const std::string& line) {
    std::cout << line << std::endl;
}

// SIGINT and SIGTERM are blocked in every thread and taken by one waiting thread, which stops
// the server from ordinary code rather than from a signal handler.
int serve(const CommandLine& line) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // New threads inherit the signal mask, so this must come before the server and the waiter are
    // made; a thread with these signals unblocked would let them end the process. A signal that
    // arrives during start-up stays pending until sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    lumora::school::SchoolServer server(line.dataDir, printLine);
    const int port = server.bind(line.host, line.port);
    // Printed after bind(), because with port 0 the real port is not known earlier.
    printLine("lumora-school-server: https://" + line.host + ":" + std::to_string(port) +
              lumora::school::SchoolServer::path + " (trust " + server.certificates().caCertificate.string() +
              ")");
    std::atomic<bool> signalled = false;
    std::thread waiter([&] {
        int received = 0;
        sigwait(&signals, &received);
        signalled = true;
        server.stop();
    });
    server.serve();
    if (!signalled) {
        // The listener ended by itself; wake the waiter so it can be joined.
        kill(getpid(), SIGTERM);
    }
    waiter.join();
    if (!signalled) {
        std::cerr << "lumora-school-server: the listener stopped unexpectedly\n";
        return 1;
    }
    return 0;
}

int addStudent(const CommandLine& line) {
    lumora::school::StudentDirectory directory(lumora::school::SchoolServer::studentsFile(line.dataDir));
    const auto id = directory.addStudent(line.user, lumora::school::PasswordHash::make(line.password),
                                         line.books, line.id);
    std::string books;
    for (const auto book : line.books) {
        books += (books.empty() ? "" : ",") + std::to_string(book);
    }
    printLine("added student " + std::to_string(id) + " \"" + line.user + "\" with books " +
              (books.empty() ? "(none)" : books));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CommandLine line;
    try {
        line = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        std::cerr << "lumora-school-server: " << error.what() << "\n" << CommandLine::usage;
        return 2;
    }
    try {
        if (line.command == "serve") {
            return serve(line);
        }
        if (line.command == "add-student") {
            return addStudent(line);
        }
        const auto files =
            lumora::school::ServerCertificates::ensure(line.dataDir, [](const std::string& note) {
                // Notes go to stderr, so stdout holds just the path and a script can capture it.
                std::cerr << "lumora-school-server: " << note << "\n";
            });
        std::cout << files.caCertificate.string() << "\n";
        return 0;
    } catch (const std::exception& error) {
        // A taken user name is also an invalid_argument, but it is thrown after the parsing, so it
        // ends here with status 1 and no usage text.
        std::cerr << "lumora-school-server: " << error.what() << "\n";
        return 1;
    }
}
