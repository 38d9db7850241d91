#pragma once

#include "tools/school-server/PasswordHash.h"
#include "tools/school-server/StudentDirectory.h"

#include <map>
#include <string>

namespace lumora::school {

// The two commands of the school web service, each answered with a Label1 page:
//   comando=login&usuario=U&senha=P -> "<id>*<user name>" when the password matches, else "0"
//   comando=select_lista&select=SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = N
//       &qtdColumn=1&nome_column1=ID_LIVRO -> the student's book ids joined by "*"
// Anything else is answered with an error page that holds no Label1, so it reads as a server error.
class SchoolService {
public:
    struct Answer {
        int status = 200;
        std::string page;
    };

    static constexpr const char* refused = "0";
    static constexpr const char* unknownCommand = "ERRO: comando desconhecido.";
    static constexpr const char* statementRefused = "ERRO: consulta não permitida.";
    static constexpr const char* columnsRefused = "ERRO: colunas não permitidas.";

    explicit SchoolService(StudentDirectory& directory);

    // `parameters` are the decoded query parameters; the first value of a name counts.
    // A failing directory throws, so the caller answers without a label the client could
    // mistake for a result.
    Answer answer(const std::multimap<std::string, std::string>& parameters);

private:
    Answer login(const std::multimap<std::string, std::string>& parameters);
    Answer selectList(const std::multimap<std::string, std::string>& parameters);

    StudentDirectory& directory_;
    // Checked for an unknown user name, so a refusal takes as long whether the name exists or not.
    PasswordHash decoy_;
};

} // namespace lumora::school
