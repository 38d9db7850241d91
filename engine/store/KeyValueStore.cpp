/*
 * Keeps settings in a map in memory and writes changes through to a SQLite file. Reads are
 * answered from values_ alone; a change updates the map, marks what is outstanding in unsaved_ or
 * clearUnsaved_, and calls save(). Opening either loads the file, moves a damaged one aside and
 * starts a new one with the rows still readable, or falls back to memory only. That last state is
 * simply a null db_, which makes save() return at once. SQLite failures travel as FileError and
 * end up in fault() rather than reaching the caller.
 */
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"

#include <charconv>
#include <ctime>
#include <sqlite3.h>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace lumora {

namespace {

// A failed SQLite call, with its result code so that damage can be told from a refused write.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& message, int sqliteCode) : std::runtime_error(message), code(sqliteCode) {}
    int code;
};

// Codes that say the file itself is not a usable settings store (as opposed to a disk or a
// folder that refuses to be written).
bool isDamage(int code) {
    // Extended result codes keep the primary code in their low byte, so 267, a kind of corruption,
    // is reduced to 11, SQLITE_CORRUPT.
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR: // the schema is not ours: no such table or column
        return true;
    default: return false;
    }
}

// Leaves a kept statement ready for its next use, whatever way the call ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        // Values are bound without copying, so the bindings must be dropped before the strings
        // they point to can change.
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

// Every row of the settings table that can be read, in key order, stopping at the first one
// that cannot. Tries a plain read-only open, then one that ignores locks and the log.
std::map<std::string, std::string> readWhatCan(const std::filesystem::path& file) {
    std::map<std::string, std::string> rows;
    const std::string uri = "file:" + file.string() + "?immutable=1";
    for (const auto& [name, flags] : {std::pair{file.string(), SQLITE_OPEN_READONLY},
                                      std::pair{uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}}) {
        sqlite3* db = nullptr;
        sqlite3_stmt* select = nullptr;
        if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &select, nullptr) == SQLITE_OK) {
            // Ends in the same way at the last row and at an error, so the rows read before a
            // damaged spot are kept.
            while (sqlite3_step(select) == SQLITE_ROW) {
                const auto* key = sqlite3_column_text(select, 0);
                const auto* value = sqlite3_column_text(select, 1);
                if (key != nullptr && value != nullptr) {
                    rows.emplace(reinterpret_cast<const char*>(key),
                                 std::string(reinterpret_cast<const char*>(value),
                                             static_cast<std::size_t>(sqlite3_column_bytes(select, 1))));
                }
            }
        }
        // Both calls accept null, and a failed open can still leave a handle that has to be
        // closed.
        sqlite3_finalize(select);
        sqlite3_close_v2(db);
        // The second way of opening is tried only if the first produced no rows.
        if (!rows.empty()) {
            break;
        }
    }
    return rows;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Moves the file (and its write-ahead log) to "<file>.damaged-<UTC date and time>".
// Returns the new path, or empty with `error` set.
std::filesystem::path moveAside(const std::filesystem::path& file, std::error_code& error) {
    const std::string base = file.string() + ".damaged-" + utcStamp();
    std::filesystem::path aside = base;
    // A rename would replace an existing file, so a name already taken within the same second gets
    // "-2", then "-3" and so on.
    for (int n = 2; std::filesystem::exists(aside, error); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    std::filesystem::rename(file, aside, error);
    if (error) {
        return {};
    }
    // The log belongs to the damaged file; a fresh file must never replay it.
    std::error_code ignored;
    const std::filesystem::path wal = file.string() + "-wal";
    if (std::filesystem::exists(wal, ignored)) {
        std::filesystem::rename(wal, aside.string() + "-wal", ignored);
    }
    // This is only SQLite's shared index into the log and can be rebuilt, so it is deleted rather
    // than kept.
    std::filesystem::remove(file.string() + "-shm", ignored);
    return aside;
}

} // namespace

void KeyValueStore::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void KeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) { open(); }

KeyValueStore::~KeyValueStore() { closeFile(); }

void KeyValueStore::open() {
    if (file_.empty()) {
        keepInMemory("settings store: no file given");
        return;
    }
    std::error_code error;
    if (file_.has_parent_path()) {
        std::filesystem::create_directories(file_.parent_path(), error);
    }
    if (error) {
        keepInMemory("settings store " + file_.string() + ": cannot create its folder: " + error.message());
        return;
    }
    try {
        openFile();
    } catch (const FileError& e) {
        // Closing leaves db_ null, which the memory-only fallback relies on, and releases the file
        // before it is read again or moved. The exception already carries its own copy of the
        // message and code.
        closeFile();
        if (isDamage(e.code)) {
            recoverDamaged(e.what());
        } else {
            // The file is readable but refuses normal use, so it stays in place and its values are
            // still served. This also replaces any rows loaded before the failure.
            values_ = readWhatCan(file_);
            keepInMemory(e.what());
        }
    }
}

void KeyValueStore::openFile() {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Takes ownership before the result is checked, because SQLite can return a handle even on
    // failure; fail() reads the message from it.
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
    Statement check = prepare("PRAGMA quick_check");
    // The check yields a single row "ok" for a sound file, and descriptions of the problems
    // otherwise.
    const auto* verdict = step(check.get()) ? sqlite3_column_text(check.get(), 0) : nullptr;
    if (verdict == nullptr || std::string(reinterpret_cast<const char*>(verdict)) != "ok") {
        throw FileError("settings store " + file_.string() + ": fails its integrity check", SQLITE_CORRUPT);
    }
    // Finalizing ends the read this statement still has open before the next steps run.
    check.reset();
    Statement others = prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name <> 'settings'");
    if (step(others.get())) {
        // The code counts as damage in isDamage(), so another program's database is moved aside
        // instead of having settings added to it.
        throw FileError("settings store " + file_.string() + ": holds tables of something else", SQLITE_FORMAT);
    }
    others.reset();
    execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
            "WITHOUT ROWID");
    Statement all = prepare("SELECT key, value FROM settings");
    while (step(all.get())) {
        const auto* key = sqlite3_column_text(all.get(), 0);
        const auto* value = sqlite3_column_text(all.get(), 1);
        if (key == nullptr || value == nullptr) {
            throw FileError("settings store " + file_.string() + ": a row has no key or value", SQLITE_CORRUPT);
        }
        // Taking the length from SQLite keeps a value whole even if it contains a zero byte.
        values_[reinterpret_cast<const char*>(key)] =
            std::string(reinterpret_cast<const char*>(value), static_cast<std::size_t>(sqlite3_column_bytes(all.get(), 1)));
    }
    set_ = prepare("INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)");
    clear_ = prepare("DELETE FROM settings");
}

void KeyValueStore::closeFile() {
    // The statements belong to the connection, so they go before it.
    set_.reset();
    clear_.reset();
    db_.reset();
}

void KeyValueStore::recoverDamaged(const std::string& problem) {
    // Must happen before the move, while the rows can still be found under the original path.
    Values kept = readWhatCan(file_);
    std::error_code error;
    const std::filesystem::path aside = moveAside(file_, error);
    if (aside.empty()) {
        values_ = std::move(kept);
        keepInMemory(problem + "; cannot move it aside: " + error.message());
        return;
    }
    damagedCopy_ = aside;
    values_.clear();
    try {
        openFile();
    } catch (const FileError& e) {
        closeFile();
        values_ = std::move(kept);
        keepInMemory(e.what());
        return;
    }
    // Logged before the next line moves the rows out, since the count is taken from them.
    Log::warning(problem + "; moved to " + aside.string() + ", started afresh keeping " +
                 std::to_string(kept.size()) + " readable keys");
    values_ = std::move(kept);
    // The new file is empty, so every rescued key counts as unsaved; with three keys, save()
    // writes all three in one transaction.
    for (const auto& [key, _] : values_) {
        unsaved_.insert(key);
    }
    save();
}

// Only reports the problem. What actually stops the writes is that db_ is null on every path that
// leads here.
void KeyValueStore::keepInMemory(const std::string& problem) {
    fault(problem + "; the settings are kept in memory only");
}

void KeyValueStore::setFaultHandler(std::function<void(const std::string&)> handler) {
    faultHandler_ = std::move(handler);
    // The constructor opens the file before a handler can be set, so a problem from that time
    // waits in openProblem_ and is delivered here once.
    if (faultHandler_ && !openProblem_.empty()) {
        faultHandler_(std::exchange(openProblem_, {}));
    }
}

void KeyValueStore::fault(const std::string& problem) {
    Log::error(problem);
    if (faultHandler_) {
        faultHandler_(problem);
    } else if (openProblem_.empty()) {
        openProblem_ = problem;
    }
}

bool KeyValueStore::hasKey(const std::string& key) const { return values_.contains(key); }

std::string KeyValueStore::getString(const std::string& key) const {
    auto it = values_.find(key);
    // A missing key and an empty value look the same here; hasKey() tells them apart.
    return it == values_.end() ? std::string() : it->second;
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
    const auto held = values_.find(key);
    // An unchanged value is skipped only when nothing is outstanding. After a refused write,
    // setting the same value again goes on to save() and so retries everything pending.
    if (held != values_.end() && held->second == value && unsaved_.empty() && !clearUnsaved_) {
        return; // the file holds it already
    }
    values_[key] = value;
    unsaved_.insert(key);
    save();
}

int KeyValueStore::getInt(const std::string& key) const {
    const std::string text = getString(key);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // The whole text has to be a number that fits: "12" gives 12, while "12px", an empty text and
    // "99999999999" all give 0.
    return (error == std::errc() && last == end) ? value : 0;
}

void KeyValueStore::setInt(const std::string& key, int value) {
    setString(key, std::to_string(value));
}

void KeyValueStore::deleteAll() {
    values_.clear();
    // Pending keys no longer have values, and writePending() looks each one up, so they must be
    // dropped together with the map.
    unsaved_.clear();
    clearUnsaved_ = true;
    save();
}

KeyValueStore::Batch::~Batch() {
    // Batches can nest; only the end of the outermost one writes, covering all changes made
    // meanwhile.
    if (--store_.batchDepth_ == 0) {
        store_.save();
    }
}

void KeyValueStore::save() {
    if (!db_ || batchDepth_ > 0 || (unsaved_.empty() && !clearUnsaved_)) {
        return;
    }
    try {
        writePending();
    } catch (const FileError& e) {
        // Autocommit is off only while a transaction is open. A failed BEGIN, a single statement,
        // or an error after which SQLite rolled back by itself leaves nothing to undo.
        if (sqlite3_get_autocommit(db_.get()) == 0) {
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
        ++failedWrites_;
        fault(std::string(e.what()) + "; " + std::to_string(unsaved_.size()) +
              " changed keys are kept in memory and saved with the next write");
    }
}

void KeyValueStore::writePending() {
    // Usually one key in its own transaction; after a refused write, everything outstanding at once.
    const bool batch = unsaved_.size() + (clearUnsaved_ ? 1 : 0) > 1;
    if (batch) {
        // Takes the write lock at the start, so a busy file is refused before any change is made.
        // A clear plus one key makes two changes and comes here; one key alone commits by itself.
        execute("BEGIN IMMEDIATE");
    }
    // The clear goes first, or it would delete the keys set after it.
    if (clearUnsaved_) {
        StatementUse use(clear_.get());
        step(clear_.get());
    }
    for (const std::string& key : unsaved_) {
        // Ends with each pass, so the statement is reset before the next key is bound.
        StatementUse use(set_.get());
        bindText(set_.get(), 1, key);
        // Binds the string stored in the map, not a temporary, so it stays valid until the
        // statement has run.
        bindText(set_.get(), 2, values_.at(key));
        step(set_.get());
    }
    if (batch) {
        execute("COMMIT");
    }
    // Reached only once everything is committed; an exception skips it, leaving the marks in place
    // for the next attempt.
    unsaved_.clear();
    clearUnsaved_ = false;
}

KeyValueStore::Statement KeyValueStore::prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
        // A failed prepare leaves the statement pointer null, so there is nothing to release
        // before throwing.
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

// True means a row is ready to read and false that the statement has finished; anything else
// throws.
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
    int code = SQLITE_ERROR;
    if (db_) {
        message += ": ";
        // The message and code describe the connection's latest call, so they are read before any
        // other SQLite call can change them.
        message += sqlite3_errmsg(db_.get());
        code = sqlite3_extended_errcode(db_.get());
    }
    throw FileError(message, code);
}

} // namespace lumora
