/*
 * Builds the HTML pages of the answers. Both kinds of page escape their text first and then put it
 * in the same frame; they differ only in the element that holds it.
 */
#include "tools/school-server/LabelPage.h"

namespace lumora::school {

namespace {

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Each input character is looked at once, so the "&" of an added entity is not escaped
        // again: "<" becomes "&lt;", not "&amp;lt;".
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The content goes in as it is, so callers must escape any text in it beforehand.
std::string page(const std::string& content) {
    return "<!DOCTYPE html>\n"
           "<html>\n<head><meta charset=\"utf-8\"><title>executa</title></head>\n"
           "<body>\n<form method=\"get\" action=\"executa.aspx\">\n" +
           content + "\n</form>\n</body>\n</html>\n";
}

} // namespace

std::string LabelPage::render(std::string_view labelText) {
    return page("<span id=\"Label1\">" + escaped(labelText) + "</span>");
}

std::string LabelPage::renderError(std::string_view errorText) {
    return page("<p id=\"Erro\">" + escaped(errorText) + "</p>");
}

} // namespace lumora::school
