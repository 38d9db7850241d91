#include "engine/store/KeyValueStore.h"

#include "tests/engine/store/TempFolder.h"

#include <chrono>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lumora {
namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path file = folder / "settings.db";
};

TEST_F(KeyValueStoreTest, RoundTripsStringsWithAbsentDefaults) {
    KeyValueStore store(file);
    EXPECT_FALSE(store.hasKey("Usuario"));
    EXPECT_EQ(store.getString("Usuario"), "");
    EXPECT_EQ(store.getInt("Usuario"), 0);

    store.setString("Usuario", "maria");
    EXPECT_TRUE(store.hasKey("Usuario"));
    EXPECT_EQ(store.getString("Usuario"), "maria");

    store.setString("Usuario", "joão");
    EXPECT_EQ(store.getString("Usuario"), "joão");

    EXPECT_FALSE(store.hasKey("usuario")) << "keys are case-sensitive";
    EXPECT_EQ(store.getString("usuario"), "");

    store.setString("Vazio", "");
    EXPECT_TRUE(store.hasKey("Vazio")) << "an empty value is still a key";
    EXPECT_EQ(store.getString("Vazio"), "");

    const std::string hostile = "x'); DELETE FROM settings; --";
    store.setString(hostile, hostile);
    EXPECT_EQ(store.getString(hostile), hostile);
    EXPECT_EQ(store.getString("Usuario"), "joão");
}

TEST_F(KeyValueStoreTest, ReadsIntsOnlyFromDecimalText) {
    struct Case {
        const char* stored;
        int expected;
    };
    const Case cases[] = {
        {"42", 42},
        {"-7", -7},
        {"0", 0},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"99999999999999999999", 0},
        {"12a", 0},
        {"a12", 0},
        {" 5", 0},
        {"5 ", 0},
        {"+5", 0},
        {"1.5", 0},
        {"", 0},
        {"-", 0},
        {"S", 0},
        {"0x10", 0},
    };
    KeyValueStore store(file);
    for (const auto& c : cases) {
        store.setString("n", c.stored);
        EXPECT_EQ(store.getInt("n"), c.expected) << "stored \"" << c.stored << "\"";
    }
}

TEST_F(KeyValueStoreTest, StoresIntsAsDecimalText) {
    KeyValueStore store(file);
    for (const int value : {0, 1, -15, 76, INT_MAX, INT_MIN}) {
        store.setInt("n", value);
        EXPECT_EQ(store.getString("n"), std::to_string(value));
        EXPECT_EQ(store.getInt("n"), value);
    }
}

TEST_F(KeyValueStoreTest, DeleteAllRemovesEveryKeyForGood) {
    {
        KeyValueStore store(file);
        store.setString("Usuario", "maria");
        store.setString("AtivComp_76", "N|N|N|N|N|N|N|N|N|N");
        store.setInt("n", 3);
        store.deleteAll();
        EXPECT_FALSE(store.hasKey("Usuario"));
        EXPECT_FALSE(store.hasKey("AtivComp_76"));
        EXPECT_FALSE(store.hasKey("n"));
        store.setString("TocarSom", "S");
    }
    KeyValueStore reopened(file);
    EXPECT_FALSE(reopened.hasKey("Usuario"));
    EXPECT_EQ(reopened.getString("TocarSom"), "S") << "the store stays usable after deleteAll";
}

TEST_F(KeyValueStoreTest, KeepsValuesAcrossReopen) {
    {
        KeyValueStore store(file);
        store.setString("Usuario", "maria");
        store.setString("Usuario", "ana");
        store.setInt("IDUsuario", 1234);
    }
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.getString("Usuario"), "ana");
    EXPECT_EQ(reopened.getInt("IDUsuario"), 1234);
}

TEST_F(KeyValueStoreTest, CreatesMissingParentFolders) {
    const auto nested = folder / "a" / "b" / "settings.db";
    KeyValueStore store(nested);
    store.setString("k", "v");
    EXPECT_TRUE(std::filesystem::is_regular_file(nested));
}

TEST_F(KeyValueStoreTest, OpenFailuresNameTheFile) {
    std::filesystem::create_directory(folder / "a-folder");
    std::ofstream(folder / "garbage.db") << std::string(8192, 'g');
    std::ofstream(folder / "plain-file") << "not a folder";
    const std::filesystem::path cases[] = {
        folder / "a-folder",                   // a directory, not a file
        folder / "garbage.db",                 // some other file
        folder / "plain-file" / "settings.db", // its folder cannot be created
    };
    for (const auto& path : cases) {
        try {
            KeyValueStore store(path);
            ADD_FAILURE() << "opened " << path;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(KeyValueStore(""), std::invalid_argument);
}

// The child commits k0, k1, ... as fast as it can and reports each index once setString returns.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& file, int ackFd) {
    try {
        KeyValueStore store(file);
        for (std::uint32_t i = 0; i < 100'000'000; ++i) {
            store.setString("k" + std::to_string(i), std::string(i % 300, 'x') + std::to_string(i));
            if (write(ackFd, &i, sizeof i) != sizeof i) {
                _exit(3);
            }
        }
    } catch (...) {
        _exit(2);
    }
    _exit(0);
}

std::string integrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        result = "cannot run the check";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return result;
}

long countRows(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    long count = -1;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        count = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return count;
}

TEST_F(KeyValueStoreTest, KeepsEveryFinishedWriteAfterKill) {
    std::mt19937 random(std::random_device{}());
    for (int run = 0; run < 5; ++run) {
        const auto runFile = folder / ("kill-" + std::to_string(run) + ".db");
        const int delayMs = std::uniform_int_distribution<int>(10, 150)(random);
        SCOPED_TRACE("run " + std::to_string(run) + ", killed " + std::to_string(delayMs) +
                     " ms after the first write");

        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(acks[0]);
            writeUntilKilled(runFile, acks[1]);
        }
        close(acks[1]);

        long lastAck = -1;
        auto readAck = [&] {
            std::uint32_t index = 0;
            if (read(acks[0], &index, sizeof index) != sizeof index) {
                return false;
            }
            lastAck = index;
            return true;
        };
        ASSERT_TRUE(readAck()) << "the child wrote nothing";
        fcntl(acks[0], F_SETFL, O_NONBLOCK);
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
        while (std::chrono::steady_clock::now() < killAt) {
            if (!readAck()) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended on its own: " << status;
        while (readAck()) {
        }
        close(acks[0]);

        ASSERT_EQ(integrityCheck(runFile), "ok");
        const long rows = countRows(runFile);
        // Everything acknowledged is there; at most the write under way made it in without its ack.
        EXPECT_GE(rows, lastAck + 1);
        EXPECT_LE(rows, lastAck + 2);
        KeyValueStore store(runFile);
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(rows); ++i) {
            ASSERT_EQ(store.getString("k" + std::to_string(i)), std::string(i % 300, 'x') + std::to_string(i))
                << "key k" << i << " of " << rows;
        }
    }
}

} // namespace
} // namespace lumora
