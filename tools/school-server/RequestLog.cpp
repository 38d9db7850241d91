/*
 * Formats one log line per request and masks values that may be secret. line splits the target at
 * the first question mark and passes the raw query on to shown, which checks it against the parsed
 * parameters. The raw query only decides whether values may be printed; the names and values
 * printed come from the parsed parameters.
 */
#include "tools/school-server/RequestLog.h"

#include "engine/net/Url.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <ctime>

namespace lumora::school {

namespace {

// What the service reads without a secret in it.
constexpr std::array<std::string_view, 5> openParameters{"comando", "usuario", "select", "qtdColumn",
                                                         "nome_column1"};

bool mentionsPassword(std::string_view text) {
    std::string lower(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which bytes outside ASCII can be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("senha") != std::string::npos;
}

// The name must match exactly, case included, so "Usuario" is not on the open list and its value
// is masked.
bool showsValue(const std::string& name, const std::string& value) {
    return std::find(openParameters.begin(), openParameters.end(), name) != openParameters.end() &&
           !mentionsPassword(value);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Plain query decoding: "%XX" escapes and "+" for a blank, nothing else.
std::string decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two hex digits after the percent sign. Anything else, such as "%4" at
        // the end or "%u0061", stays as written, so it will not equal a value that the server
        // decoded in another way.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter "A".
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// True when every "&"-separated piece of the raw query, plainly decoded, is one of the parsed
// parameters: then the values shown are exactly what was sent under those names. Any other
// spelling (other separators, other escapes) may have moved a password under an open name.
bool readsPlainly(const RequestLog::Parameters& parameters, std::string_view rawQuery) {
    std::size_t pieces = 0;
    for (std::size_t start = 0; start <= rawQuery.size();) {
        // Without a further "&" the end is capped at the query's length, so start moves one past
        // it and the loop ends. For "a=1&b=2", 7 characters long, start goes 0, 4, 8.
        const auto amp = std::min(rawQuery.find('&', start), rawQuery.size());
        const std::string_view piece = rawQuery.substr(start, amp - start);
        start = amp + 1;
        // Empty pieces, as in "a=1&&b=2", are not counted, so that query has two.
        if (piece.empty()) {
            continue;
        }
        ++pieces;
        const auto equals = piece.find('=');
        const std::string name = decoded(piece.substr(0, equals));
        const std::string value = equals == std::string_view::npos ? "" : decoded(piece.substr(equals + 1));
        // A name may occur several times, so one equal value among its entries is enough.
        const auto [first, last] = parameters.equal_range(name);
        if (std::none_of(first, last, [&](const auto& parameter) { return parameter.second == value; })) {
            return false;
        }
    }
    // The counts must agree too, or a parsed parameter that matches no piece of the query would go
    // unnoticed.
    return pieces == parameters.size();
}

// The path as one word of the line: each segment percent-encoded, the slashes kept.
std::string loggedPath(std::string_view path) {
    std::string out;
    for (std::size_t start = 0;;) {
        const auto slash = path.find('/', start);
        // After the last slash the length is far too large, and substr cuts it to the rest of the
        // path. "/a/b" gives an empty segment, then "a", then "b".
        out += percentEncode(path.substr(start, slash - start));
        if (slash == std::string_view::npos) {
            return out;
        }
        out += '/';
        start = slash + 1;
    }
}

std::string utcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    // gmtime_r writes into the local struct, where plain gmtime would use storage shared between
    // threads.
    gmtime_r(&now, &parts);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text.data();
}

} // namespace

std::string RequestLog::shown(const Parameters& parameters, std::string_view rawQuery) {
    // Decided once for the whole query, so a single odd piece hides every value.
    const bool plain = readsPlainly(parameters, rawQuery);
    std::string out;
    // A multimap runs in name order, so the log may list parameters in another order than they
    // were sent.
    for (const auto& [name, value] : parameters) {
        out += (out.empty() ? "" : "&") + percentEncode(name) + "=" +
               (plain && showsValue(name, value) ? percentEncode(value) : std::string("***"));
    }
    return out;
}

std::string RequestLog::line(std::string_view remoteAddress, std::string_view method, std::string_view target,
                             const Parameters& parameters, int status) {
    const auto question = target.find('?');
    const std::string_view path = target.substr(0, question);
    const std::string query =
        shown(parameters, question == std::string_view::npos ? std::string_view() : target.substr(question + 1));
    return utcNow() + " " + std::string(remoteAddress) + " " + std::string(method) + " " +
           loggedPath(path) + (query.empty() ? "" : "?" + query) + " " + std::to_string(status);
}

} // namespace lumora::school
