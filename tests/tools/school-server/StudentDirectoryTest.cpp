/*
 * Checks the student directory against a real database file: lookup by name, book columns, id
 * assignment, refusal of bad input and what stays on disk. The tests share one fixture class,
 * which supplies a file path in a temporary folder and a ready password hash. GoogleTest builds a
 * new fixture for each test, so no students carry over. Within a test the order of adds matters,
 * because the expected ids follow from it.
 */
#include "tools/school-server/StudentDirectory.h"

#include "tests/engine/store/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>

namespace lumora::school {
namespace {

class StudentDirectoryTest : public ::testing::Test {
protected:
    // Nothing here creates "sub", so the tests also rely on the missing parent folder being made
    // when a directory is opened.
    [[nodiscard]] std::filesystem::path file() const { return folder_.path() / "sub" / "students.sqlite"; }

    TempFolder folder_;
    // One hash for all: making them is deliberately slow.
    const PasswordHash password_ = PasswordHash::make("segredo");
};

TEST_F(StudentDirectoryTest, FindsStudentsByTheirExactUserName) {
    StudentDirectory directory(file());
    const auto id = directory.addStudent("Ana", password_, {76, 73});
    const auto found = directory.findStudent("Ana");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, id);
    EXPECT_EQ(found->userName, "Ana");
    EXPECT_TRUE(found->password.matches("segredo"));
    // Near misses in case, a trailing space and the empty name: each must count as a different
    // name.
    for (const char* other : {"ana", "ANA", "Ana ", ""}) {
        EXPECT_FALSE(directory.findStudent(other)) << other;
    }
}

TEST_F(StudentDirectoryTest, KeepsBooksInTheOrderGivenAndPerStudent) {
    StudentDirectory directory(file());
    const auto ana = directory.addStudent("ana", password_, {76, 73, 65});
    const auto bia = directory.addStudent("bia", password_, {74});
    const auto caio = directory.addStudent("caio", password_, {});
    EXPECT_EQ(directory.moduleColumn(ana, StudentDirectory::Column::idLivro),
              (std::vector<std::int64_t>{76, 73, 65}));
    EXPECT_EQ(directory.moduleColumn(ana, StudentDirectory::Column::idAluno),
              (std::vector<std::int64_t>{ana, ana, ana}));
    EXPECT_EQ(directory.moduleColumn(bia, StudentDirectory::Column::idLivro),
              (std::vector<std::int64_t>{74}));
    // No books and an unknown student both read as an empty column, not as an error.
    EXPECT_TRUE(directory.moduleColumn(caio, StudentDirectory::Column::idLivro).empty());
    EXPECT_TRUE(directory.moduleColumn(999, StudentDirectory::Column::idLivro).empty());
}

TEST_F(StudentDirectoryTest, GivesTheNextFreeIdAfterAChosenOne) {
    StudentDirectory directory(file());
    EXPECT_EQ(directory.addStudent("ana", password_, {}), 1);
    // The chosen id moves the numbering on: the next automatic id is 1235, not 2.
    EXPECT_EQ(directory.addStudent("bia", password_, {}, 1234), 1234);
    EXPECT_EQ(directory.addStudent("caio", password_, {}), 1235);
}

TEST_F(StudentDirectoryTest, RefusesABadStudentAndAddsNothingOfIt) {
    struct Case {
        const char* what;
        std::string userName;
        std::vector<std::int64_t> books;
        std::optional<std::int64_t> id;
    };
    const Case cases[] = {
        {"empty name", "", {76}, {}},      {"taken name", "ana", {76}, {}},
        {"taken id", "novo", {76}, 10},    {"id 0 reads as a refusal", "novo", {76}, 0},
        {"negative id", "novo", {76}, -5}, {"book twice", "novo", {76, 73, 76}, {}},
    };
    StudentDirectory directory(file());
    directory.addStudent("ana", password_, {65}, 10);
    for (const auto& c : cases) {
        EXPECT_THROW(directory.addStudent(c.userName, password_, c.books, c.id), std::invalid_argument)
            << c.what;
        // A refused add must leave neither a new student nor a change to the books of student 10.
        EXPECT_FALSE(directory.findStudent("novo")) << c.what;
        EXPECT_EQ(directory.moduleColumn(10, StudentDirectory::Column::idLivro),
                  (std::vector<std::int64_t>{65}))
            << c.what;
    }
    // The refusals used up no id: the highest is still 10, so the next is 11.
    EXPECT_EQ(directory.addStudent("novo", password_, {76}), 11);
}

TEST_F(StudentDirectoryTest, KeepsStudentsAcrossReopeningAndNeverThePlainPassword) {
    const auto password = PasswordHash::make("senha-em-claro-xyz");
    {
        // The inner scope closes the first directory before the second opens the same file, so the
        // student must come from disk.
        StudentDirectory directory(file());
        directory.addStudent("ana", password, {76});
    }
    StudentDirectory reopened(file());
    const auto found = reopened.findStudent("ana");
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->password.matches("senha-em-claro-xyz"));
    // Scans the whole folder, since SQLite can keep journal files beside the database and the
    // password must not be in those either.
    for (const auto& entry : std::filesystem::directory_iterator(file().parent_path())) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("senha-em-claro-xyz"), std::string::npos) << entry.path();
    }
}

} // namespace
} // namespace lumora::school
