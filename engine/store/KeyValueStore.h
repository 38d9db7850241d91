#pragma once

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace lumora {

// The app's persistent settings: string values under case-sensitive keys, one SQLite file.
// Every write is its own committed transaction, durable when the call returns.
// Use it from one thread (the engine's main thread).
class KeyValueStore {
public:
    // Opens or creates the file (and its parent folders). Throws std::runtime_error naming the
    // path when the file cannot be opened or is not a settings store.
    explicit KeyValueStore(std::filesystem::path file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    KeyValueStore(KeyValueStore&&) = delete;
    KeyValueStore& operator=(KeyValueStore&&) = delete;

    bool hasKey(const std::string& key);
    // An absent key reads as "".
    std::string getString(const std::string& key);
    void setString(const std::string& key, const std::string& value);
    // An absent key, or a value that is not a decimal int ("12", "-3"), reads as 0.
    int getInt(const std::string& key);
    // Stored as decimal text, so getString gives "42".
    void setInt(const std::string& key, int value);
    void deleteAll();

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    Statement prepare(const char* sql);
    void execute(const char* sql);
    void bindText(sqlite3_stmt* statement, int index, const std::string& text);
    // Steps a bound statement once: true for a row, false when done; any error throws.
    bool step(sqlite3_stmt* statement);
    [[noreturn]] void fail(const std::string& what) const;

    std::filesystem::path file_;
    std::unique_ptr<sqlite3, DatabaseCloser> db_;
    Statement has_;
    Statement get_;
    Statement set_;
    Statement clear_;
};

} // namespace lumora
