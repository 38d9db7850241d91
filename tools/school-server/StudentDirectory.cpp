/*
 * Stores students, their password hashes and their books in one SQLite database, reached through a
 * single connection. The constructor opens the file and prepares the connection and tables, so the
 * other public methods can count on both. Those methods hold one mutex while they use the
 * connection, also while they read its error text, and return copies that outlive the statement.
 * Adding a student is one transaction, so a failure partway leaves no row behind. Book order is
 * kept by inserting in order and reading by rowid.
 */
#include "tools/school-server/StudentDirectory.h"

#include <algorithm>
#include <sqlite3.h>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace lumora::school {

namespace {

// A prepared statement that is finalized whatever way the call ends.
class Statement {
public:
    // On an error SQLite leaves statement_ null, so nothing leaks although the destructor does not
    // run for a constructor that throws.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&&) = delete;
    Statement& operator=(Statement&&) = delete;

    void bind(int index, std::int64_t value) { check(sqlite3_bind_int64(statement_, index, value)); }
    void bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the argument need not outlive the call.
        // Parameter indexes start at 1, while the column indexes below start at 0.
        check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
    }
    void bind(int index, const std::vector<unsigned char>& bytes) {
        check(sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()),
                                SQLITE_TRANSIENT));
    }
    // True for a row, false when done; any error throws.
    bool step() {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) {
            return true;
        }
        if (result == SQLITE_DONE) {
            return false;
        }
        throw std::runtime_error(std::string("a statement failed: ") + sqlite3_errmsg(db_));
    }
    [[nodiscard]] std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    [[nodiscard]] std::string text(int column) const {
        // The length is asked for after the text, so it counts the bytes of the UTF-8 form. SQLite
        // owns the buffer, hence the copy; a NULL column gives an empty string.
        const auto* bytes = sqlite3_column_text(statement_, column);
        return bytes == nullptr
                   ? std::string()
                   : std::string(reinterpret_cast<const char*>(bytes),
                                 static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
    }
    [[nodiscard]] std::vector<unsigned char> blob(int column) const {
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement_, column));
        return bytes == nullptr
                   ? std::vector<unsigned char>()
                   : std::vector<unsigned char>(bytes, bytes + sqlite3_column_bytes(statement_, column));
    }

private:
    void check(int result) const {
        if (result != SQLITE_OK) {
            throw std::runtime_error(std::string("cannot bind a value: ") + sqlite3_errmsg(db_));
        }
    }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

bool exists(sqlite3* db, const char* sql, const auto& value) {
    Statement query(db, sql);
    query.bind(1, value);
    return query.step();
}

} // namespace

void StudentDirectory::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

StudentDirectory::StudentDirectory(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) {
        throw std::invalid_argument("StudentDirectory: the database file path is empty");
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
    // SQLite can hand back a handle even when opening fails, so it is owned before the result is
    // checked and gets closed when fail() throws.
    db_.reset(raw);
    if (opened != SQLITE_OK) {
        fail("cannot open");
    }
    // add-student may write while a server reads the same file.
    sqlite3_busy_timeout(db_.get(), 5000);
    // The timeout of 5000 ms is set first because switching to WAL may itself have to wait for a
    // lock. In WAL mode readers can go on while another process writes.
    execute("PRAGMA journal_mode=WAL");
    // SQLite keeps this setting per connection, not in the file, so it is set at each opening for
    // the REFERENCES clause to be enforced.
    execute("PRAGMA foreign_keys=ON");
    execute("CREATE TABLE IF NOT EXISTS students (id INTEGER PRIMARY KEY, user_name TEXT NOT NULL UNIQUE, "
            "salt BLOB NOT NULL, digest BLOB NOT NULL, rounds INTEGER NOT NULL)");
    execute(
        "CREATE TABLE IF NOT EXISTS gride_alunos_modulo (ID_ALUNO INTEGER NOT NULL REFERENCES students(id), "
        "ID_LIVRO INTEGER NOT NULL, UNIQUE (ID_ALUNO, ID_LIVRO))");
}

StudentDirectory::~StudentDirectory() = default;

std::int64_t StudentDirectory::addStudent(const std::string& userName, const PasswordHash& password,
                                          const std::vector<std::int64_t>& books,
                                          std::optional<std::int64_t> id) {
    if (userName.empty()) {
        throw std::invalid_argument("the user name is empty");
    }
    if (id && *id < 1) {
        throw std::invalid_argument("the student id must be 1 or more, not " + std::to_string(*id));
    }
    for (auto book = books.begin(); book != books.end(); ++book) {
        // Searches just the books before this one: in 4, 9, 4 the third is found at the first
        // place, not at its own, and is refused.
        if (std::find(books.begin(), book, *book) != book) {
            throw std::invalid_argument("book " + std::to_string(*book) + " is given twice");
        }
    }
    const std::lock_guard lock(mutex_);
    // IMMEDIATE takes the write lock now, so no other process can take the name or id between the
    // checks and the insert. It stands outside the try because a failed BEGIN leaves nothing to
    // roll back.
    execute("BEGIN IMMEDIATE");
    try {
        if (exists(db_.get(), "SELECT 1 FROM students WHERE user_name = ?1", userName)) {
            throw std::invalid_argument("the user name \"" + userName + "\" is taken");
        }
        if (id && exists(db_.get(), "SELECT 1 FROM students WHERE id = ?1", *id)) {
            throw std::invalid_argument("the student id " + std::to_string(*id) + " is taken");
        }
        Statement insert(db_.get(), "INSERT INTO students (id, user_name, salt, digest, rounds) "
                                    "VALUES (?1, ?2, ?3, ?4, ?5)");
        // Left unbound, the parameter is NULL and SQLite assigns the id, normally one above the
        // highest: after 3 and 7 comes 8. The id is the rowid, so sqlite3_last_insert_rowid
        // returns it in both cases.
        if (id) {
            insert.bind(1, *id);
        }
        insert.bind(2, userName);
        insert.bind(3, password.salt);
        insert.bind(4, password.digest);
        insert.bind(5, std::int64_t{password.rounds});
        insert.step();
        const std::int64_t added = sqlite3_last_insert_rowid(db_.get());
        for (const std::int64_t book : books) {
            Statement link(db_.get(), "INSERT INTO gride_alunos_modulo (ID_ALUNO, ID_LIVRO) VALUES (?1, ?2)");
            link.bind(1, added);
            link.bind(2, book);
            link.step();
        }
        execute("COMMIT");
        return added;
    } catch (...) {
        // Called directly, not through execute(), which could throw and hide the error being
        // passed on.
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::optional<StudentDirectory::Student> StudentDirectory::findStudent(const std::string& userName) {
    const std::lock_guard lock(mutex_);
    Statement query(db_.get(),
                    "SELECT id, user_name, salt, digest, rounds FROM students WHERE user_name = ?1");
    query.bind(1, userName);
    if (!query.step()) {
        return std::nullopt;
    }
    Student student;
    student.id = query.integer(0);
    student.userName = query.text(1);
    student.password.salt = query.blob(2);
    student.password.digest = query.blob(3);
    student.password.rounds = static_cast<int>(query.integer(4));
    return student;
}

std::vector<std::int64_t> StudentDirectory::moduleColumn(std::int64_t idAluno, Column column) {
    const std::lock_guard lock(mutex_);
    // A column name cannot be a bound parameter, so the choice is between two fixed texts. For
    // student 7 with books 12 and 15, idLivro gives 12, 15 and idAluno gives 7, 7.
    Statement query(db_.get(),
                    column == Column::idLivro
                        ? "SELECT ID_LIVRO FROM gride_alunos_modulo WHERE ID_ALUNO = ?1 ORDER BY rowid"
                        : "SELECT ID_ALUNO FROM gride_alunos_modulo WHERE ID_ALUNO = ?1 ORDER BY rowid");
    query.bind(1, idAluno);
    std::vector<std::int64_t> values;
    while (query.step()) {
        values.push_back(query.integer(0));
    }
    return values;
}

void StudentDirectory::execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is copied and then freed before fail() throws, since nothing after the throw
        // would free it.
        const std::string what = message != nullptr ? message : sqlite3_errmsg(db_.get());
        sqlite3_free(message);
        fail(what);
    }
}

void StudentDirectory::fail(const std::string& what) const {
    throw std::runtime_error("StudentDirectory " + file_.string() + ": " + what);
}

} // namespace lumora::school
