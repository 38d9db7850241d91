/*
 * Pins down how narrowly BookSelect reads SQL text. studentId() accepts one form of SELECT, by
 * student number, and returns that number; any other statement here gives an empty optional, not
 * an exception. column() does the same for single column names. Neither test needs a database,
 * since both functions work on the text alone.
 */
#include "tools/school-server/BookSelect.h"

#include <gtest/gtest.h>

namespace lumora::school {
namespace {

struct AcceptedCase {
    const char* statement;
    std::int64_t id;
};

// Case and white space are free, and no space is needed around the star or the equals sign.
// Leading zeros stay decimal, so 0012 is 12 and not an octal 10. The last number is the largest a
// std::int64_t holds.
TEST(BookSelect, AcceptsTheClientsStatementWhateverItsSpacingAndCase) {
    const AcceptedCase cases[] = {
        {"SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = 1234", 1234},
        {"select * from GRIDE_ALUNOS_MODULO where id_aluno = 7", 7},
        {"  SELECT\t*\nFROM  gride_alunos_modulo\r\nWHERE ID_ALUNO=42  ", 42},
        {"SELECT*FROM gride_alunos_modulo WHERE ID_ALUNO= 0012", 12},
        {"SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = 9223372036854775807", 9223372036854775807},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BookSelect::studentId(c.statement), c.id) << c.statement;
    }
}

// The number must be plain digits and end the statement: a lone semicolon, a comment or a further
// condition is enough to refuse it. 9223372036854775808 is one more than the largest std::int64_t
// and must be refused, not wrapped or cut to fit.
TEST(BookSelect, RefusesEveryOtherStatement) {
    const char* cases[] = {
        "",
        "SELECT * FROM students WHERE ID_ALUNO = 1",
        "SELECT * FROM gride_alunos_modulo",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = 1 OR 1 = 1",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = 1 AND ID_LIVRO = 76",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = 1 ORDER BY ID_LIVRO",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = 1;",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = 1; DROP TABLE students",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = 1 -- comment",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = 1 /* x */",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = '1'",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = \"1\"",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = abc",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = 12a",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = -1",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = 1.5",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = 0x10",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = 9223372036854775808",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO =",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = 1 UNION SELECT * FROM students",
        "SELECT ID_LIVRO FROM gride_alunos_modulo WHERE ID_ALUNO = 1",
        "SELECT * FROM gride_alunos_modulo WHERE ID_LIVRO = 76",
        "SELECT * FROM main.gride_alunos_modulo WHERE ID_ALUNO = 1",
        "SELECT * FROM gride_alunos_modulo_x WHERE ID_ALUNO = 1",
        "SELECTX * FROM gride_alunos_modulo WHERE ID_ALUNO = 1",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO == 1",
        "DELETE FROM gride_alunos_modulo WHERE ID_ALUNO = 1",
    };
    for (const char* statement : cases) {
        EXPECT_EQ(BookSelect::studentId(statement), std::nullopt) << statement;
    }
}

TEST(BookSelect, NamesTheTwoColumnsInAnyCaseAndNothingElse) {
    EXPECT_EQ(BookSelect::column("ID_LIVRO"), StudentDirectory::Column::idLivro);
    EXPECT_EQ(BookSelect::column("id_livro"), StudentDirectory::Column::idLivro);
    EXPECT_EQ(BookSelect::column("ID_ALUNO"), StudentDirectory::Column::idAluno);
    // The name must match in full. Unlike white space in a statement, the trailing blank in
    // "ID_LIVRO " is not forgiven, and a list that begins with a known column is refused as a
    // whole.
    for (const char* name : {"", "ID_LIVRO ", "user_name", "digest", "ID_LIVRO,digest", "*"}) {
        EXPECT_EQ(BookSelect::column(name), std::nullopt) << name;
    }
}

} // namespace
} // namespace lumora::school
