/*
 * Runs the built program as a separate process and judges it by exit status, standard output and
 * the files it leaves. launch() starts it with its output sent to a file, and finish() waits for
 * it and reads that file. The test adds a student, serves the same data folder, logs in over TLS
 * and ends the server with SIGTERM.
 */
#include "engine/net/Url.h"
#include "tests/engine/store/TempFolder.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lumora::school {
namespace {

struct Finished {
    // Stays -1 when the program could not be started or was ended by a signal.
    int status = -1;
    std::string out;
};

// Starts the program with `args`; its standard output goes to `outFile`.
pid_t launch(const std::vector<std::string>& args, const std::filesystem::path& outFile) {
    std::vector<std::string> all = {LUMORA_SCHOOL_SERVER};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all) {
        // These pointers lead into the strings of `all`, which must not change or go away before
        // the spawn.
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC lets run() use one file again and again without leftovers of an earlier, longer
    // output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number, with 0 for success, so the result is turned into a pid
    // or -1.
    return spawned == 0 ? pid : -1;
}

Finished finish(pid_t pid, const std::filesystem::path& outFile) {
    Finished done;
    int status = 0;
    // Waiting comes before reading, so the output is complete.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        done.status = WEXITSTATUS(status);
    }
    std::ifstream in(outFile);
    done.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return done;
}

class SchoolServerProgramTest : public ::testing::Test {
protected:
    Finished run(const std::vector<std::string>& args) {
        const auto out = scratch_.path() / "out.txt";
        return finish(launch(args, out), out);
    }

    [[nodiscard]] std::string data() const { return (folder_.path() / "dados").string(); }

    TempFolder folder_;
    TempFolder scratch_;
};

TEST_F(SchoolServerProgramTest, AddsStudentsServesThemAndStopsOnTerm) {
    const auto added = run({"add-student", "--data", data(), "--user", "ana", "--password", "segredo",
                            "--books", "76,73", "--id", "1234"});
    EXPECT_EQ(added.status, 0) << added.out;
    // A taken user name ends with 1, while an incomplete command line, below, ends with 2.
    EXPECT_EQ(run({"add-student", "--data", data(), "--user", "ana", "--password", "outro"}).status, 1);
    EXPECT_EQ(run({"add-student", "--data", data(), "--user", "bia"}).status, 2);

    const auto ca = run({"ca-path", "--data", data()});
    ASSERT_EQ(ca.status, 0);
    EXPECT_EQ(ca.out, (std::filesystem::path(data()) / "ca.pem").string() + "\n");

    const auto log = scratch_.path() / "serve.txt";
    const pid_t server = launch({"serve", "--data", data(), "--port", "0"}, log);
    ASSERT_GT(server, 0);
    const auto portFile = std::filesystem::path(data()) / "port";
    int port = 0;
    // With port 0 the number is known only from this file. A missing or empty file leaves `port`
    // at 0, so the loop tries again, for about ten seconds at 10 ms a turn.
    for (int i = 0; i < 1000 && port == 0; ++i) {
        std::ifstream(portFile) >> port;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(port, 0);

    httplib::SSLClient client("localhost", port);
    client.set_ca_cert_path((std::filesystem::path(data()) / "ca.pem").c_str());
    client.enable_server_certificate_verification(true);
    const auto login =
        client.Get("/vestrel/ws/executa.aspx?" +
                   buildQuery({{"comando", "login"}, {"usuario", "ana"}, {"senha", "segredo"}}));
    ASSERT_TRUE(login);
    // The closing "<" proves that nothing follows the user name in the label.
    EXPECT_NE(login->body.find("\"Label1\">1234*ana<"), std::string::npos) << login->body;

    kill(server, SIGTERM);
    const auto served = finish(server, log);
    // A process killed by the signal itself would give -1, so 0 shows that it caught SIGTERM and
    // ended normally.
    EXPECT_EQ(served.status, 0);
    EXPECT_NE(served.out.find("senha=***&usuario=ana 200"), std::string::npos) << served.out;
    EXPECT_EQ(served.out.find("segredo"), std::string::npos) << served.out;
    EXPECT_FALSE(std::filesystem::exists(portFile));
}

} // namespace
} // namespace lumora::school
