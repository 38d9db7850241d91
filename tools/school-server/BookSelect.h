#pragma once

#include "tools/school-server/StudentDirectory.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumora::school {

// The parameters of a book query. The one statement it may send:
//   SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = <decimal number>
// Keywords and names in any case, any blanks between the parts (none needed around "*" and "=").
// The statement is only recognised, never run: the server runs its own parameterised query.
class BookSelect {
public:
    BookSelect() = delete;

    // The student id of a statement of that form; nothing for any other text, including a
    // number too large for 64 bits.
    static std::optional<std::int64_t> studentId(std::string_view statement);
    // The column of gride_alunos_modulo named `name` in any case; nothing for any other name.
    static std::optional<StudentDirectory::Column> column(std::string_view name);
};

} // namespace lumora::school
