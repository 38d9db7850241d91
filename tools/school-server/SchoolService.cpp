/*
 * Answers one decoded web request by its comando parameter, passing the parameters on to the login
 * or to the book list, which both read the shared StudentDirectory. Results go back with status
 * 200 on a label page, a refused login among them, while an unknown command or a refused query
 * gets status 400 and an error page. Nothing is kept from one request to the next.
 */
#include "tools/school-server/SchoolService.h"

#include "tools/school-server/BookSelect.h"
#include "tools/school-server/LabelPage.h"

#include <optional>

namespace lumora::school {

namespace {

std::optional<std::string> parameter(const std::multimap<std::string, std::string>& parameters,
                                     const std::string& name) {
    const auto found = parameters.find(name);
    if (found == parameters.end()) {
        return std::nullopt;
    }
    return found->second;
}

SchoolService::Answer labelAnswer(const std::string& text) {
    return {200, LabelPage::render(text)};
}

SchoolService::Answer errorAnswer(const char* text) {
    return {400, LabelPage::renderError(text)};
}

} // namespace

SchoolService::SchoolService(StudentDirectory& directory)
    : directory_(directory), decoy_(PasswordHash::make("")) {}

SchoolService::Answer SchoolService::answer(const std::multimap<std::string, std::string>& parameters) {
    const auto command = parameter(parameters, "comando");
    if (command == "login") {
        return login(parameters);
    }
    if (command == "select_lista") {
        return selectList(parameters);
    }
    return errorAnswer(unknownCommand);
}

SchoolService::Answer SchoolService::login(const std::multimap<std::string, std::string>& parameters) {
    // Every error of a login is a refusal: the client takes any label other than "0" as accepted.
    const auto userName = parameter(parameters, "usuario");
    const auto password = parameter(parameters, "senha");
    if (!userName || !password) {
        return labelAnswer(refused);
    }
    const auto student = directory_.findStudent(*userName);
    if (!student) {
        // The result is dropped: the call is here for the work it does, and the answer is a
        // refusal even if the decoy matches.
        static_cast<void>(decoy_.matches(*password));
        return labelAnswer(refused);
    }
    if (!student->password.matches(*password)) {
        return labelAnswer(refused);
    }
    return labelAnswer(std::to_string(student->id) + "*" + student->userName);
}

SchoolService::Answer SchoolService::selectList(const std::multimap<std::string, std::string>& parameters) {
    const auto statement = parameter(parameters, "select");
    const auto studentId = statement ? BookSelect::studentId(*statement) : std::nullopt;
    if (!studentId) {
        return errorAnswer(statementRefused);
    }
    const auto columnName = parameter(parameters, "nome_column1");
    const auto column = columnName ? BookSelect::column(*columnName) : std::nullopt;
    // A missing qtdColumn is an empty optional, which never equals "1", so it is refused like a
    // wrong count.
    if (parameter(parameters, "qtdColumn") != "1" || !column) {
        return errorAnswer(columnsRefused);
    }
    std::string text;
    for (const std::int64_t value : directory_.moduleColumn(*studentId, *column)) {
        // The text is empty only before the first value, so books 12 and 15 give "12*15"; a
        // student without books gets an empty label, not an error.
        text += (text.empty() ? "" : "*") + std::to_string(value);
    }
    return labelAnswer(text);
}

} // namespace lumora::school
