/*
 * Recognises one fixed SELECT statement, takes the student number out of it, and maps column names
 * to directory columns. studentId cuts the text into tokens, compares the leading ones with the
 * fixed form and parses the last as the id. The tokens are views into the caller's text, so
 * nothing is copied and they are valid only as long as that text.
 */
#include "tools/school-server/BookSelect.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace lumora::school {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Folds only A to Z and ignores the locale, so "ID_ALUNO" equals "id_aluno" while bytes outside
// ASCII must match exactly.
bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Words, numbers and the symbols "*" and "="; nothing for any other character, so quotes,
// semicolons, comments and operators never get as far as the matching.
std::optional<std::vector<std::string_view>> tokens(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        std::size_t end = i + 1;
        if (isBlank(c)) {
            ++i;
            continue;
        }
        if (isLetter(c)) {
            while (end < text.size() && (isLetter(text[end]) || isDigit(text[end]))) {
                ++end;
            }
        } else if (isDigit(c)) {
            // A number ends at the first character that is not a digit, so "12ab" becomes the two
            // tokens "12" and "ab", and the count check in studentId then turns the statement
            // down.
            while (end < text.size() && isDigit(text[end])) {
                ++end;
            }
        } else if (c != '*' && c != '=') {
            return std::nullopt;
        }
        // For "*" and "=" the end is still i + 1, so "ID_ALUNO=5" splits into three tokens without
        // any blanks.
        result.push_back(text.substr(i, end - i));
        i = end;
    }
    return result;
}

} // namespace

std::optional<std::int64_t> BookSelect::studentId(std::string_view statement) {
    static constexpr std::array<std::string_view, 7> form = {
        "select", "*", "from", "gride_alunos_modulo", "where", "id_aluno", "="};
    const auto parts = tokens(statement);
    // Exactly eight tokens are needed. This refuses trailing text and also guarantees that the
    // comparison has seven tokens to read and that the last one is the number.
    if (!parts || parts->size() != form.size() + 1) {
        return std::nullopt;
    }
    if (!std::equal(form.begin(), form.end(), parts->begin(), sameWord)) {
        return std::nullopt;
    }
    const std::string_view number = parts->back();
    if (!isDigit(number.front())) {
        return std::nullopt;
    }
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), id);
    // The token holds digits only, so what can fail here is the range: 9223372036854775808 is one
    // too many for 64 signed bits.
    if (error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return id;
}

std::optional<StudentDirectory::Column> BookSelect::column(std::string_view name) {
    if (sameWord(name, "id_aluno")) {
        return StudentDirectory::Column::idAluno;
    }
    if (sameWord(name, "id_livro")) {
        return StudentDirectory::Column::idLivro;
    }
    return std::nullopt;
}

} // namespace lumora::school
