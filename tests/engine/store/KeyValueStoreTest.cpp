/*
 * Tests the key-value store on real SQLite files in a temporary folder. Many tests write through
 * one store and read through another on the same file, since the writing store also answers with
 * values that have not reached the disk. Helper functions go around the store to damage files or
 * to inspect them with SQLite directly. Disk faults are brought about by a file size limit and by
 * folder permissions, and the last test kills a writing child process to see which writes survive.
 */
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "tests/engine/store/DiskFaults.h"
#include "tests/engine/store/TempFolder.h"

#include <chrono>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lumora {
namespace {

// The file's path is built from the folder, so the folder must stay declared first.
class KeyValueStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path file = folder / "settings.db";
};

TEST_F(KeyValueStoreTest, RoundTripsStringsWithAbsentDefaults) {
    KeyValueStore store(file);
    // Reading an absent key gives the type's default, an empty text or 0, so hasKey is what tells
    // a missing key from one stored with that value.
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

    // Pasted into a statement, this text would end the string and delete the rows. It has to come
    // back unchanged both as key and as value, and the key stored earlier has to be still there.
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
    // The whole text must be digits with at most a leading minus. Spaces, a plus sign or trailing
    // letters give 0 instead of a partial number, and so do values outside the range of int:
    // 2147483648 is one more than INT_MAX and is not clamped. Leading zeros are accepted.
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
    // The limits are included because INT_MIN has no positive counterpart in an int, so its text
    // cannot be made by negating it first.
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
        // Written after deleteAll, so the reopened file must hold this key and none of the earlier
        // ones.
        store.setString("TocarSom", "S");
    }
    // The first store was closed at the end of its block, so these answers come from the file.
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

TEST_F(KeyValueStoreTest, ABatchReachesTheFileWhenTheOutermostOneEnds) {
    KeyValueStore store(file);
    // This write ends before the batch begins, so it is the value that another store on the file
    // sees for as long as the batch is open.
    store.setInt("Prog_Licao_76_1_Acertos", 1);
    {
        const KeyValueStore::Batch outer(store);
        store.setInt("Prog_Licao_76_1_Acertos", 2);
        {
            // Ending the inner batch commits nothing by itself. Its key must still be missing from
            // the second store below, as the outer batch is open.
            const KeyValueStore::Batch inner(store);
            store.setString("Prog_Licao_76_1_UltimoDia", "24/12/2026");
        }
        EXPECT_EQ(store.getInt("Prog_Licao_76_1_Acertos"), 2) << "reads see a batch's writes at once";
        // A second store on the same file can read while the batch is open, and it sees the last
        // committed state: 1 instead of 2.
        KeyValueStore meanwhile(file);
        EXPECT_EQ(meanwhile.getInt("Prog_Licao_76_1_Acertos"), 1);
        EXPECT_FALSE(meanwhile.hasKey("Prog_Licao_76_1_UltimoDia"));
    }
    // The outer batch ended with its block and wrote both changes. The first store is still open,
    // so it was not closing it that saved them.
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.getInt("Prog_Licao_76_1_Acertos"), 2);
    EXPECT_EQ(reopened.getString("Prog_Licao_76_1_UltimoDia"), "24/12/2026");
}

TEST_F(KeyValueStoreTest, RewritingTheStoredValueTouchesNoFileUnlessAWriteIsOutstanding) {
    KeyValueStore store(file);
    store.setString("TocarSom", "S");
    // SQLite appends new writes to the file ending in -wal, so a limit at its present size makes
    // the next append fail. The write above is needed for that file to exist. The limit is
    // declared after the store and is therefore lifted before the store closes.
    FileSizeLimit full(std::filesystem::file_size(file.string() + "-wal"));
    store.setString("TocarSom", "S");
    EXPECT_EQ(store.failedWrites(), 0U) << "the same value needs no write";
    store.setString("TocarSom", "N");
    EXPECT_EQ(store.failedWrites(), 1U);
    // The store already answers "N" from memory, but that value has not reached the file. Skipping
    // the write because the values are equal would leave it unsaved, so the store must try, and
    // fail, again.
    store.setString("TocarSom", "N");
    EXPECT_EQ(store.failedWrites(), 2U) << "a refused write is tried again, even with the same value";
}

TEST_F(KeyValueStoreTest, CreatesMissingParentFolders) {
    const auto nested = folder / "a" / "b" / "settings.db";
    KeyValueStore store(nested);
    store.setString("k", "v");
    EXPECT_TRUE(std::filesystem::is_regular_file(nested));
}

// Runs SQL on a file of its own, outside the store.
void runSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed assertion leaves only this helper; the calling test goes on with whatever file
    // there is.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Adding 1000 gives the 400 keys the same length, from k1000 to k1399.
std::string keyNumber(int i) {
    std::string key = "k" + std::to_string(1000 + i);
    return key;
}

// A store of 400 keys over many pages, closed (so the file holds everything).
void fillStore(const std::filesystem::path& file) {
    KeyValueStore store(file);
    for (int i = 0; i < 400; ++i) {
        // About 100 bytes for each of 400 values make some 40 kB, enough for about ten pages of
        // 4096 bytes, so losing one page leaves others to be read. The number at the end ties a
        // value to its key, so rows that got mixed up are noticed.
        store.setString(keyNumber(i), std::string(100, 'v') + std::to_string(i));
    }
}

void overwrite(const std::filesystem::path& file, std::uintmax_t offset, std::size_t count) {
    // Opening for both reading and writing keeps the file's contents; opening it for writing alone
    // would empty it.
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(static_cast<std::streamoff>(offset));
    out << std::string(count, '\x5a');
}

// A way to make a damaged file, and the range, both ends included, of how many of the 400 keys may
// be readable afterwards.
struct DamagedFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    std::size_t minKept; // readable keys that must survive
    std::size_t maxKept;
};

TEST_F(KeyValueStoreTest, DamagedFilesAreMovedAsideKeepingWhatCanBeRead) {
    // A file is also moved aside when it is readable but holds a table that the store did not
    // make; all 400 keys are then carried over. Overwriting the last page must lose something but
    // not everything, hence 1 to 399. The first 16 bytes are the mark by which SQLite knows its
    // files, and without it nothing is read.
    const DamagedFile cases[] = {
        {"not a database", [](const auto& f) { std::ofstream(f) << std::string(8192, 'g'); }, 0, 0},
        {"another program's table",
         [](const auto& f) { runSql(f, "CREATE TABLE settings (k TEXT, v TEXT); INSERT INTO settings VALUES ('a', 'b')"); },
         0, 0},
        {"foreign tables beside ours",
         [](const auto& f) {
             fillStore(f);
             runSql(f, "CREATE TABLE other (x)");
         },
         400, 400},
        {"cut short",
         [](const auto& f) {
             fillStore(f);
             std::filesystem::resize_file(f, std::filesystem::file_size(f) - 2 * 4096);
         },
         0, 0}, // shorter than its header says: nothing can be read
        {"a page overwritten",
         [](const auto& f) {
             fillStore(f);
             overwrite(f, std::filesystem::file_size(f) - 4096, 4096);
         },
         1, 399},
        {"a wrong header",
         [](const auto& f) {
             fillStore(f);
             overwrite(f, 0, 16);
         },
         0, 0},
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        const auto path = folder / (std::string(damaged.name) + ".db");
        damaged.make(path);
        // The log is emptied so that the message found below comes from this case.
        Log::clear();
        {
            KeyValueStore store(path);
            EXPECT_TRUE(store.onDisk());
            ASSERT_TRUE(std::filesystem::is_regular_file(store.damagedCopy()));
            EXPECT_TRUE(store.damagedCopy().filename().string().starts_with(path.filename().string() + ".damaged-20"))
                << store.damagedCopy();
            EXPECT_TRUE(Log::contains(store.damagedCopy().string()));
            // Keys may be lost, but a key that is kept must have its full value; a damaged value
            // is not acceptable.
            std::size_t kept = 0;
            for (int i = 0; i < 400; ++i) {
                if (store.hasKey(keyNumber(i))) {
                    ++kept;
                    EXPECT_EQ(store.getString(keyNumber(i)), std::string(100, 'v') + std::to_string(i));
                }
            }
            EXPECT_GE(kept, damaged.minKept);
            EXPECT_LE(kept, damaged.maxKept);
            // The replacement must take new writes as well. This key is looked for after
            // reopening, next to the rescued ones.
            store.setString("Usuario", "ana");
        }
        KeyValueStore reopened(path);
        EXPECT_TRUE(reopened.damagedCopy().empty()) << "the fresh file is sound";
        EXPECT_EQ(reopened.getString("Usuario"), "ana");
        // The first key has to be saved, too, and not just be readable in the first session. With
        // the last page overwritten this also requires that the loss did not reach the first key.
        EXPECT_EQ(reopened.hasKey(keyNumber(0)), damaged.minKept > 0);
    }
}

TEST_F(KeyValueStoreTest, AFolderThatCannotBeWrittenGivesAStoreInMemory) {
    {
        // Gives the file a value while its folder can still be written, so that the read-only case
        // has something to read.
        KeyValueStore store(file);
        store.setString("Usuario", "ana");
    }
    std::ofstream(folder / "plain-file") << "not a folder";
    std::filesystem::create_directory(folder / "a-folder");
    const std::filesystem::path cases[] = {
        file,                                  // its folder is read-only
        folder / "empty" / "settings.db",      // the same with no file yet
        folder / "a-folder",                   // a directory, not a file
        folder / "plain-file" / "settings.db", // its folder cannot be created
        "",
    };
    // This must come before the outer folder loses its write permission, as nothing can be created
    // in it afterwards.
    std::filesystem::create_directory(folder / "empty");
    std::filesystem::permissions(folder / "empty", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    // Root could write in spite of the permissions set above, and the stores would then be on
    // disk. This has to be in place before the first store is opened.
    ObeyFilePermissions asAnyUser;
    for (const auto& path : cases) {
        SCOPED_TRACE(path);
        std::vector<std::string> faults;
        KeyValueStore store(path);
        // The fault happened in the constructor, before a handler could be set. It is held back
        // and handed over once the handler is there, exactly once.
        store.setFaultHandler([&](const std::string& problem) { faults.push_back(problem); });
        EXPECT_FALSE(store.onDisk());
        ASSERT_EQ(faults.size(), 1U);
        EXPECT_NE(faults[0].find(path.string()), std::string::npos) << faults[0];
        // A file that can be read but not written still supplies its values to the store in
        // memory; the other paths start empty.
        EXPECT_EQ(store.getString("Usuario"), path == file ? "ana" : "");
        store.setString("TocarSom", "S");
        EXPECT_EQ(store.getString("TocarSom"), "S");
        // Writes to a store in memory succeed as far as they can, so they neither count as failed
        // nor raise more faults.
        EXPECT_EQ(store.failedWrites(), 0U);
    }
    // With write permission restored, the file can be opened normally and shows what it really
    // holds.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(KeyValueStore(file).getString("TocarSom"), "") << "nothing reached the read-only file";
}

TEST_F(KeyValueStoreTest, AWriteTheDiskRefusesIsKeptAndSavedWithTheNextOne) {
    KeyValueStore store(file);
    std::vector<std::string> faults;
    store.setFaultHandler([&](const std::string& problem) { faults.push_back(problem); });
    store.setString("Usuario", "ana");
    {
        // From here to the end of the block the write-ahead file cannot grow, so each of the three
        // changes fails on disk while reads already reflect them.
        FileSizeLimit full(std::filesystem::file_size(file.string() + "-wal"));
        store.setString("AtivComp_76", "S|N|N|N|N|N|N|N|N|N");
        store.deleteAll();
        store.setString("TocarSom", "N");
        EXPECT_EQ(store.getString("TocarSom"), "N");
        EXPECT_FALSE(store.hasKey("Usuario"));
    }
    // Each refused change counts once and reports one fault, deleteAll included.
    EXPECT_EQ(store.failedWrites(), 3U);
    ASSERT_EQ(faults.size(), 3U);
    EXPECT_NE(faults[0].find(file.string()), std::string::npos) << faults[0];
    store.setString("IDUsuario", "1234"); // room again: this write takes the others with it
    // The count is a running total: a later success does not set it back.
    EXPECT_EQ(store.failedWrites(), 3U);
    KeyValueStore reopened(file);
    // The outstanding changes must act in their original order. AtivComp_76 was set before
    // deleteAll and is gone; TocarSom was set after it and stays.
    EXPECT_FALSE(reopened.hasKey("Usuario"));
    EXPECT_FALSE(reopened.hasKey("AtivComp_76"));
    EXPECT_EQ(reopened.getString("TocarSom"), "N");
    EXPECT_EQ(reopened.getString("IDUsuario"), "1234");
}

// The child commits k0, k1, ... as fast as it can and reports each index once setString returns.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& file, int ackFd) {
    try {
        KeyValueStore store(file);
        for (std::uint32_t i = 0; i < 100'000'000; ++i) {
            // Values grow from 0 to 299 filler characters and start over, so the kill can fall on
            // records of many sizes. The content follows from the index, which lets the parent
            // check it without being told.
            store.setString("k" + std::to_string(i), std::string(i % 300, 'x') + std::to_string(i));
            // The index is sent only after setString has returned, so an index in the pipe stands
            // for a finished write. Four bytes go through a pipe in one piece, so the parent does
            // not get half an index.
            if (write(ackFd, &i, sizeof i) != sizeof i) {
                _exit(3);
            }
        }
    } catch (...) {
        // An exception must not leave this function, or the forked child would carry on with the
        // parent's test run. _exit also skips exit handlers and the flushing of output buffers
        // copied from the parent.
        _exit(2);
    }
    _exit(0);
}

std::string integrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Opened for writing so that SQLite can recover the log the killed child left behind, but
    // without the flag that would create a missing file and make the check pass on an empty one.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        result = "cannot run the check";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // The text belongs to the statement and is copied into the result before the statement
            // is finalized. A sound database gives the single row "ok".
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return result;
}

long countRows(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    // -1 stands for a failure at any step, so it cannot be taken for an empty table and falls
    // below the lower bound in the test.
    long count = -1;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        count = sqlite3_column_int64(statement, 0);
    }
    // The statement is finalized before its connection closes. Both calls accept null, so the
    // failure paths need no branch of their own.
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return count;
}

TEST_F(KeyValueStoreTest, KeepsEveryFinishedWriteAfterKill) {
    std::mt19937 random(std::random_device{}());
    for (int run = 0; run < 5; ++run) {
        const auto runFile = folder / ("kill-" + std::to_string(run) + ".db");
        // The moment of the kill is random so that the runs catch different stages of a write. The
        // trace below gives the delay if one of them fails.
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
        // The child must be left holding the only writing end. Otherwise the first, blocking read
        // would wait forever if the child ended without a word, instead of reporting the end of
        // the pipe.
        close(acks[1]);

        long lastAck = -1;
        auto readAck = [&] {
            std::uint32_t index = 0;
            // False means either that the pipe is closed or, once it is non-blocking, that nothing
            // is waiting in it at the moment.
            if (read(acks[0], &index, sizeof index) != sizeof index) {
                return false;
            }
            lastAck = index;
            return true;
        };
        // This first read blocks until k0 is stored, so the delay is measured from a working store
        // and not from the fork.
        ASSERT_TRUE(readAck()) << "the child wrote nothing";
        fcntl(acks[0], F_SETFL, O_NONBLOCK);
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
        // Reading goes on while waiting because a full pipe would block the child in write, and
        // the kill would then hit an idle process instead of one that is storing.
        while (std::chrono::steady_clock::now() < killAt) {
            if (!readAck()) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child's own exits, 0, 2 and 3, would mean that it was not interrupted at work, which
        // makes the run worthless as a test.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended on its own: " << status;
        // Indices sent before the kill are still in the pipe. Without reading them all, lastAck
        // would be too low and the upper bound below would fail.
        while (readAck()) {
        }
        close(acks[0]);

        // Checked before a store opens the file, as a store moves damaged files aside and would
        // hide what the child left.
        ASSERT_EQ(integrityCheck(runFile), "ok");
        const long rows = countRows(runFile);
        // Everything acknowledged is there; at most the write under way made it in without its ack.
        EXPECT_GE(rows, lastAck + 1);
        // If the last index received is 41, k0 to k41 make 42 rows; a 43rd is allowed because k42
        // may have been committed just before its index could be sent.
        EXPECT_LE(rows, lastAck + 2);
        KeyValueStore store(runFile);
        // The keys were written in order without gaps, so the row count alone tells which keys
        // must exist, including one that was stored but not acknowledged.
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(rows); ++i) {
            ASSERT_EQ(store.getString("k" + std::to_string(i)), std::string(i % 300, 'x') + std::to_string(i))
                << "key k" << i << " of " << rows;
        }
    }
}

} // namespace
} // namespace lumora
