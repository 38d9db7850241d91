/*
 * Parses JSON text behind a depth check and shortens values for error messages. The check walks
 * the bytes in a plain loop and runs before the parser, so text that nests too deeply is refused
 * early. Both kinds of failure leave as a DataError with the file name.
 */
#include "engine/data/JsonText.h"

#include "engine/data/DataError.h"

namespace lumora {

namespace {

constexpr std::size_t maxQuoted = 80;

// Scans brackets outside strings; nothing here recurses.
void checkNesting(std::string_view text, const std::string& file) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // An escaped character never ends the string. In "\"[" the middle quote is skipped,
            // the bracket still counts as text, and the last quote closes the string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Level 64 is still accepted; the 65th open bracket throws.
            if (++depth > maxJsonDepth) {
                throw DataError(file, "", "nests deeper than " + std::to_string(maxJsonDepth) +
                                              " levels (at byte " + std::to_string(i) + ")");
            }
        } else if (c == ']' || c == '}') {
            // Bracket kinds are not matched and the depth may drop below zero; the parser rejects
            // unbalanced text afterwards.
            --depth;
        }
    }
}

} // namespace

nlohmann::json parseJsonText(std::string_view text, const std::string& file) {
    checkNesting(text, file);
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw DataError(file, "", std::string("is not valid JSON: ") + e.what());
    }
}

std::string quoteValue(const nlohmann::json& value) {
    // With the replace handler, invalid UTF-8 is substituted instead of making dump() throw while
    // an error is being reported.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The limit counts bytes before the dots: a text of 200 bytes becomes 83.
    if (text.size() > maxQuoted) {
        text.resize(maxQuoted);
        text += "...";
    }
    return text;
}

} // namespace lumora
