#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace lumora {

// The app's persistent settings: string values under case-sensitive keys, one SQLite file.
// Every write is its own committed transaction, durable when the call returns; the writes made
// while a Batch lives are one transaction, durable when the last batch ends. Writing the value a
// key already holds on disk writes nothing. Use it from one thread (the engine's main thread).
//
// A store never stops its user: it keeps every value in memory as well, so a write the disk
// refuses (full, read-only) leaves the value readable and is tried again with the next write.
// A file that is not a readable settings store is moved aside under a dated name, the keys
// that could still be read from it are kept, and a fresh file takes its place. A folder where
// no file can be written gives a store in memory only. Each such fault is logged and reported
// to the fault handler.
class KeyValueStore {
public:
    explicit KeyValueStore(std::filesystem::path file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    KeyValueStore(KeyValueStore&&) = delete;
    KeyValueStore& operator=(KeyValueStore&&) = delete;

    bool hasKey(const std::string& key) const;
    // An absent key reads as "".
    std::string getString(const std::string& key) const;
    void setString(const std::string& key, const std::string& value);
    // An absent key, or a value that is not a decimal int ("12", "-3"), reads as 0.
    int getInt(const std::string& key) const;
    // Stored as decimal text, so getString gives "42".
    void setInt(const std::string& key, int value);
    void deleteAll();

    // Holds back the store's writes until it ends, then commits them together: one sync to disk
    // for a group of changes that belong together. Batches nest; reads see the new values at once.
    class Batch {
    public:
        explicit Batch(KeyValueStore& store) : store_(store) { ++store_.batchDepth_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore& store_;
    };

    // False while the values live only in memory (no file could be opened for writing).
    bool onDisk() const { return db_ != nullptr; }
    // Writes since opening that the disk refused (their values are kept in memory).
    std::uint64_t failedWrites() const { return failedWrites_; }
    // Called with a description of each fault; a fault found while opening is reported as soon
    // as the handler is set.
    void setFaultHandler(std::function<void(const std::string& problem)> handler);
    // Where the last damaged file was moved; empty when none was.
    const std::filesystem::path& damagedCopy() const { return damagedCopy_; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    using Values = std::map<std::string, std::string>;

    void open();
    void openFile();
    void closeFile();
    void recoverDamaged(const std::string& problem);
    void keepInMemory(const std::string& problem);
    void save();
    void writePending();
    void fault(const std::string& problem);

    Statement prepare(const char* sql);
    void execute(const char* sql);
    void bindText(sqlite3_stmt* statement, int index, const std::string& text);
    // Steps a bound statement once: true for a row, false when done; any error throws.
    bool step(sqlite3_stmt* statement);
    [[noreturn]] void fail(const std::string& what) const;

    std::filesystem::path file_;
    std::unique_ptr<sqlite3, DatabaseCloser> db_;
    Statement set_;
    Statement clear_;
    Values values_;
    // Keys whose value (or removal, for a cleared store) the file does not hold yet.
    std::set<std::string> unsaved_;
    bool clearUnsaved_ = false;
    int batchDepth_ = 0;
    std::uint64_t failedWrites_ = 0;
    std::filesystem::path damagedCopy_;
    std::string openProblem_;
    std::function<void(const std::string&)> faultHandler_;
};

} // namespace lumora
