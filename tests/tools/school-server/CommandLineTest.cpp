/*
 * Checks how an argument list, given without the program's name, is read into a command with its
 * options, and which lists are turned down. Accepted lists are compared field by field with what
 * was typed or with the default. Refused ones pass through one loop that expects
 * std::invalid_argument.
 */
#include "tools/school-server/CommandLine.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace lumora::school {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, ReadsEachCommandWithItsDefaults) {
    const auto serve = CommandLine::parse({"serve", "--data", "/d"});
    EXPECT_EQ(serve.command, "serve");
    EXPECT_EQ(serve.dataDir, "/d");
    EXPECT_EQ(serve.host, "127.0.0.1");
    EXPECT_EQ(serve.port, CommandLine::defaultPort);
    // Port 0 is a valid choice although it is no real port, and the options may stand in another
    // order.
    EXPECT_EQ(CommandLine::parse({"serve", "--port", "0", "--data", "/d", "--host", "localhost"}).port, 0);

    // The user name holds "&" and "=" and the password a space, so a value must be taken whole and
    // never split.
    const auto add = CommandLine::parse({"add-student", "--data", "/d", "--user", "a&b=c", "--password",
                                         "p w", "--books", "76,73", "--id", "12"});
    EXPECT_EQ(add.user, "a&b=c");
    EXPECT_EQ(add.password, "p w");
    // The typed order is kept: 76 stays before 73.
    EXPECT_EQ(add.books, (std::vector<std::int64_t>{76, 73}));
    EXPECT_EQ(add.id, 12);
    const auto noBooks =
        CommandLine::parse({"add-student", "--data", "/d", "--user", "a", "--password", "p"});
    EXPECT_TRUE(noBooks.books.empty());
    EXPECT_FALSE(noBooks.id);

    EXPECT_EQ(CommandLine::parse({"ca-path", "--data", "/d"}).command, "ca-path");
}

TEST(CommandLine, RefusesWhatItCannotRun) {
    // Most rows are an accepted line with one thing wrong. 70000 lies above 65535, the highest
    // port; "76,,73" and "76," hold an empty item; the last id has 20 digits, more than 64 bits
    // can hold.
    const Args cases[] = {
        {},
        {"start", "--data", "/d"},
        {"serve"},
        {"serve", "--data"},
        {"serve", "--data", "/d", "--port", "70000"},
        {"serve", "--data", "/d", "--port", "-1"},
        {"serve", "--data", "/d", "--port", "80x"},
        {"serve", "--data", "/d", "--host", ""},
        {"serve", "--data", "/d", "--user", "a"},
        {"serve", "--data", "/d", "--data", "/e"},
        {"ca-path", "--data", "/d", "--port", "1"},
        {"add-student", "--data", "/d", "--password", "p"},
        {"add-student", "--data", "/d", "--user", "a"},
        {"add-student", "--data", "/d", "--user", "a", "--password", ""},
        {"add-student", "--data", "/d", "--user", "a", "--password", "p", "--books", "76,,73"},
        {"add-student", "--data", "/d", "--user", "a", "--password", "p", "--books", "76,"},
        {"add-student", "--data", "/d", "--user", "a", "--password", "p", "--books", "76;73"},
        {"add-student", "--data", "/d", "--user", "a", "--password", "p", "--books", "0"},
        {"add-student", "--data", "/d", "--user", "a", "--password", "p", "--id", "0"},
        {"add-student", "--data", "/d", "--user", "a", "--password", "p", "--id", "99999999999999999999"},
    };
    for (const auto& args : cases) {
        std::string line;
        for (const auto& arg : args) {
            // The brackets make an empty argument visible in a failure, as in "[--host] [] ".
            line += "[" + arg + "] ";
        }
        EXPECT_THROW(CommandLine::parse(args), std::invalid_argument) << line;
    }
}

} // namespace
} // namespace lumora::school
