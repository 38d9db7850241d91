#pragma once

#include "tools/school-server/PasswordHash.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace lumora::school {

// The students and the books they are registered for, in one SQLite file. User names are
// unique and case-sensitive. The book table is named and shaped as the book query expects:
// gride_alunos_modulo (ID_ALUNO, ID_LIVRO). Safe to share between the server's threads.
class StudentDirectory {
public:
    // The columns of gride_alunos_modulo a book query may ask for.
    enum class Column { idAluno, idLivro };

    struct Student {
        std::int64_t id = 0;
        std::string userName;
        PasswordHash password;
    };

    // Opens or creates the file and its folder. Throws std::runtime_error naming the file when it cannot.
    explicit StudentDirectory(std::filesystem::path file);
    ~StudentDirectory();
    StudentDirectory(const StudentDirectory&) = delete;
    StudentDirectory& operator=(const StudentDirectory&) = delete;
    StudentDirectory(StudentDirectory&&) = delete;
    StudentDirectory& operator=(StudentDirectory&&) = delete;

    // Adds a student and their books (kept in the given order) in one transaction and returns
    // the id, `id` or the next free one. Throws std::invalid_argument, adding nothing, for an
    // empty user name, an id below 1 (the client reads a label "0" as a refusal), a user name or
    // id already taken, or a book given twice.
    std::int64_t addStudent(const std::string& userName, const PasswordHash& password,
                            const std::vector<std::int64_t>& books, std::optional<std::int64_t> id = {});
    // The student with exactly this user name.
    std::optional<Student> findStudent(const std::string& userName);
    // One column of the student's rows of gride_alunos_modulo, in the order they were added.
    std::vector<std::int64_t> moduleColumn(std::int64_t idAluno, Column column);

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };

    void execute(const char* sql);
    [[noreturn]] void fail(const std::string& what) const;

    std::filesystem::path file_;
    std::unique_ptr<sqlite3, DatabaseCloser> db_;
    std::mutex mutex_;
};

} // namespace lumora::school
