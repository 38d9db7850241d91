#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumora::app {

// The school web service's wire format: the two query strings and the answer's Label1 text.
class WebServiceWire {
public:
    WebServiceWire() = delete;

    // "?comando=login&usuario=...&senha=...", values percent-encoded.
    static std::string loginQuery(const std::string& usuario, const std::string& senha);
    // "?comando=select_lista&select=...&qtdColumn=1&nome_column1=ID_LIVRO" for one student id.
    static std::string bookQuery(const std::string& idAluno);
    // The statement the book query sends for a student id.
    static std::string bookSelect(const std::string& idAluno);
    // True for a non-empty run of the digits 0 to 9.
    static bool isStudentId(std::string_view id);
    // The text of the element with id Label1: what follows the first "\"Label1\">" up to the
    // next "<" (or the end). No marker: the answer is unreadable.
    static std::optional<std::string> labelText(std::string_view body);
    // A login label that refuses: "0", also with blanks or line ends around it (" 0", "0\r\n").
    static bool isRefusal(std::string_view label);
};

} // namespace lumora::app
