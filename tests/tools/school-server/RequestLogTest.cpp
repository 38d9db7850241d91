/*
 * Checks what a request leaves in the log. Parsed parameters are written in name order and
 * percent-encoded, with values masked unless their name is an open one. The raw query is passed
 * along as well, and when it differs from the plain spelling of the parameters, no value is shown.
 */
#include "tools/school-server/RequestLog.h"

#include "engine/net/Url.h"

#include <gtest/gtest.h>

namespace lumora::school {
namespace {

// Parameters as the server parses them, whatever the request's spelling was.
TEST(RequestLog, ShowsOnlyTheOpenParametersAndMasksEveryOtherValue) {
    using namespace std::string_literals;
    struct Case {
        RequestLog::Parameters parameters;
        const char* shown;
        std::string raw = ""; // the query as sent; empty: the plain spelling of the parameters
    };
    // An open name isn't enough: "usuario" is masked when its value itself contains "senha=" in
    // either case, yet "pai&mae=1" is shown. Its line break comes out as %0D%0A, so a value can't
    // begin a log line of its own.
    const Case cases[] = {
        {{{"comando", "login"}, {"usuario", "ana"}, {"senha", "segredo"}}, "comando=login&senha=***&usuario=ana"},
        {{{"senha", "um"}, {"senha", "dois"}}, "senha=***&senha=***"},
        {{{"senha\0"s, "segredo"}}, "senha%00=***", "senha%00=segredo"},
        {{{"SENHA", "segredo"}, {"Senha ", "segredo"}}, "SENHA=***&Senha%20=***"},
        {{{"usuario", "ana&senha=segredo"}}, "usuario=***"},
        {{{"usuario", "x;SENHA=segredo"}}, "usuario=***"},
        {{{"senha", ""}}, "senha=***"},
        {{{"outro", "valor"}}, "outro=***"},
        {{{"usuario", "pai&mae=1\r\nfalso 200"}}, "usuario=pai%26mae%3D1%0D%0Afalso%20200"},
        {{{"comando", "select_lista"}, {"select", "SELECT * FROM t WHERE ID_ALUNO = 1"}, {"qtdColumn", "1"},
          {"nome_column1", "ID_LIVRO"}},
         "comando=select_lista&nome_column1=ID_LIVRO&qtdColumn=1&select=SELECT%20%2A%20FROM%20t%20WHERE%20ID_ALUNO%20%3D%201"},
        {{}, ""},
        // A spelling the plain reading does not give: no value is shown, whatever its name.
        {{{"comando", "login"}, {"usuario", "segredo"}}, "comando=***&usuario=***", "comando=login&usuario=ana;senha=segredo"},
        {{{"comando", "login"}, {"senha", "segredo"}}, "comando=***&senha=***", "comando=login&senh%u0061=segredo"},
        {{{"usuario", "ana"}}, "usuario=***", "usuario=ana&senha=segredo"},
    };
    for (const auto& c : cases) {
        std::string plain;
        for (const auto& [name, value] : c.parameters) {
            // Builds the spelling that counts as plain: a parameter "Senha " with value "segredo"
            // becomes "Senha%20=segredo", joined to the previous one by "&".
            plain += (plain.empty() ? "" : "&") + percentEncode(name) + "=" + percentEncode(value);
        }
        // The raw text is printed on failure, since it is what sets the last rows apart.
        EXPECT_EQ(RequestLog::shown(c.parameters, c.raw.empty() ? plain : c.raw), c.shown) << c.raw;
    }
}

TEST(RequestLog, WritesAddressMethodPathShownParametersAndStatus) {
    const auto line =
        RequestLog::line("127.0.0.1", "GET", "/p/exec uta?usuario=ana&senha=segredo", {{"usuario", "ana"}, {"senha", "segredo"}}, 200);
    // The path's space becomes %20, and the query typed after "?" is replaced by the masked
    // parameters. The text searched for starts with a space because something else precedes the
    // address.
    EXPECT_NE(line.find(" 127.0.0.1 GET /p/exec%20uta?senha=***&usuario=ana 200"), std::string::npos) << line;
    EXPECT_EQ(line.find("segredo"), std::string::npos) << line;
    // Without parameters the "?" is left out too.
    EXPECT_TRUE(RequestLog::line("::1", "GET", "/p", {}, 404).ends_with(" ::1 GET /p 404"));
}

} // namespace
} // namespace lumora::school
