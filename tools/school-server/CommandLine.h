#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumora::school {

// The command line of lumora-school-server:
//   serve --data DIR [--host 127.0.0.1] [--port 8175]        (--port 0: a free port)
//   add-student --data DIR --user NAME --password PW [--books 76,73] [--id N]
//   ca-path --data DIR
struct CommandLine {
    static constexpr int defaultPort = 8175;

    std::string command;
    std::filesystem::path dataDir;
    std::string host = "127.0.0.1";
    int port = defaultPort;
    std::string user;
    std::string password;
    std::vector<std::int64_t> books;
    std::optional<std::int64_t> id;

    static constexpr const char* usage =
        "usage: lumora-school-server serve --data DIR [--host HOST] [--port N]\n"
        "       lumora-school-server add-student --data DIR --user NAME --password PW [--books 76,73] [--id "
        "N]\n"
        "       lumora-school-server ca-path --data DIR\n";

    // The arguments after the program name. Throws std::invalid_argument with a message for the
    // user for an unknown command or option, a missing value, a missing required option or a
    // number that is not one.
    static CommandLine parse(const std::vector<std::string>& args);
};

} // namespace lumora::school
