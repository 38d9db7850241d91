#include "engine/store/KeyValueStore.h"

#include <charconv>
#include <sqlite3.h>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace lumora {

namespace {

// Leaves a kept statement ready for its next use, whatever way the call ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    StatementUse(StatementUse&&) = delete;
    StatementUse& operator=(StatementUse&&) = delete;

private:
    sqlite3_stmt* statement_;
};

} // namespace

void KeyValueStore::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void KeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) {
        throw std::invalid_argument("KeyValueStore: the database file path is empty");
    }
    if (file_.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(file_.parent_path(), error);
        if (error) {
            fail("cannot create its folder: " + error.message());
        }
    }
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (opened != SQLITE_OK) {
        fail("cannot open");
    }
    // WAL with synchronous=FULL: a commit is one append and one fsync of the log, so every write
    // is durable when it returns, even across power loss, and a killed process leaves at most
    // an uncommitted tail that the next open discards. The rollback journal would give the same
    // guarantees at three syncs per write.
    execute("PRAGMA journal_mode=WAL");
    execute("PRAGMA synchronous=FULL");
    execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
            "WITHOUT ROWID");
    has_ = prepare("SELECT 1 FROM settings WHERE key = ?1");
    get_ = prepare("SELECT value FROM settings WHERE key = ?1");
    set_ = prepare("INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)");
    clear_ = prepare("DELETE FROM settings");
}

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::hasKey(const std::string& key) {
    StatementUse use(has_.get());
    bindText(has_.get(), 1, key);
    return step(has_.get());
}

std::string KeyValueStore::getString(const std::string& key) {
    StatementUse use(get_.get());
    bindText(get_.get(), 1, key);
    if (!step(get_.get())) {
        return {};
    }
    const auto* text = sqlite3_column_text(get_.get(), 0);
    const int size = sqlite3_column_bytes(get_.get(), 0);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                           : std::string();
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
    StatementUse use(set_.get());
    bindText(set_.get(), 1, key);
    bindText(set_.get(), 2, value);
    step(set_.get());
}

int KeyValueStore::getInt(const std::string& key) {
    const std::string text = getString(key);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return (error == std::errc() && last == end) ? value : 0;
}

void KeyValueStore::setInt(const std::string& key, int value) {
    setString(key, std::to_string(value));
}

void KeyValueStore::deleteAll() {
    StatementUse use(clear_.get());
    step(clear_.get());
}

KeyValueStore::Statement KeyValueStore::prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
        fail(std::string("cannot prepare \"") + sql + "\"");
    }
    return Statement(raw);
}

void KeyValueStore::execute(const char* sql) {
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(std::string("cannot run \"") + sql + "\"");
    }
}

void KeyValueStore::bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // The text outlives the statement's use, so SQLite need not copy it.
    if (sqlite3_bind_text64(statement, index, text.data(), text.size(),
                            static_cast<sqlite3_destructor_type>(nullptr), SQLITE_UTF8) != SQLITE_OK) {
        fail("cannot bind a value");
    }
}

bool KeyValueStore::step(sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result != SQLITE_DONE) {
        fail("cannot run \"" + std::string(sqlite3_sql(statement)) + "\"");
    }
    return false;
}

void KeyValueStore::fail(const std::string& what) const {
    std::string message = "settings store " + file_.string() + ": " + what;
    if (db_) {
        message += ": ";
        message += sqlite3_errmsg(db_.get());
    }
    throw std::runtime_error(message);
}

} // namespace lumora
