/*
 * Builds the request queries and picks answers apart without any network access. A caller appends
 * a query to the endpoint, passes the body to labelText, and for a login then asks isRefusal about
 * the label.
 */
#include "app/webservice/WebServiceWire.h"

#include "engine/net/Url.h"

#include <algorithm>

namespace lumora::app {

namespace {
constexpr std::string_view labelMarker = "\"Label1\">";
} // namespace

std::string WebServiceWire::loginQuery(const std::string& usuario, const std::string& senha) {
    return "?" + buildQuery({{"comando", "login"}, {"usuario", usuario}, {"senha", senha}});
}

std::string WebServiceWire::bookSelect(const std::string& idAluno) {
    return "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = " + idAluno;
}

// The id enters the statement unquoted and unchecked, so VerificaLivroIDAluno tests it with
// isStudentId first.
std::string WebServiceWire::bookQuery(const std::string& idAluno) {
    return "?" + buildQuery({{"comando", "select_lista"},
                             {"select", bookSelect(idAluno)},
                             {"qtdColumn", "1"},
                             {"nome_column1", "ID_LIVRO"}});
}

bool WebServiceWire::isStudentId(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> WebServiceWire::labelText(std::string_view body) {
    const auto marker = body.find(labelMarker);
    if (marker == std::string_view::npos) {
        return std::nullopt;
    }
    const auto text = body.substr(marker + labelMarker.size());
    // In "Label1">12*Ana</span> this gives "12*Ana"; with no '<', find returns npos and substr
    // takes the rest.
    return std::string(text.substr(0, text.find('<')));
}

bool WebServiceWire::isRefusal(std::string_view label) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = label.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        // A blank label is not a refusal.
        return false;
    }
    // For " 0\r\n" the first and last non-blank are both at 1, leaving "0"; "10" stays whole and
    // does not match.
    return label.substr(first, label.find_last_not_of(blanks) - first + 1) == "0";
}

} // namespace lumora::app
