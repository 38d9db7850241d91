/*
 * Turns the arguments after the program name into a CommandLine, or throws with a message for the
 * user. parse takes the first argument as the command, gets the options allowed for it, and walks
 * the rest as pairs of option and value. Checks that need the whole line come after that loop.
 * Options not given keep the defaults of the struct.
 */
#include "tools/school-server/CommandLine.h"

#include <charconv>
#include <limits>
#include <set>
#include <stdexcept>
#include <string_view>

namespace lumora::school {

namespace {

constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();

std::int64_t number(std::string_view text, const std::string& option, std::int64_t lowest,
                    std::int64_t highest) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts neither leading blanks nor a plus sign, and the end test refuses
    // leftovers such as the "x" in "80x". The error test is needed besides the range test: on
    // overflow the value stays 0, which --port would accept.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < lowest ||
        value > highest) {
        throw std::invalid_argument(option + " wants a whole number from " + std::to_string(lowest) + " to " +
                                    std::to_string(highest) + ", not \"" + std::string(text) + "\"");
    }
    return value;
}

// "76,73"; "" for none.
std::vector<std::int64_t> bookList(std::string_view text) {
    std::vector<std::int64_t> books;
    if (text.empty()) {
        return books;
    }
    // Each pass reads up to the next comma: "76,73" gives 76, then 73. An empty piece, as in "76,"
    // or ",73", reaches number() as empty text and throws.
    while (true) {
        const auto comma = text.find(',');
        books.push_back(number(text.substr(0, comma), "--books", 1, largest));
        if (comma == std::string_view::npos) {
            return books;
        }
        text.remove_prefix(comma + 1);
    }
}

// The sets are static, so the returned reference stays valid for parse to keep. An unknown or
// empty command throws here, before any option is looked at.
const std::set<std::string>& optionsOf(const std::string& command) {
    static const std::set<std::string> serve = {"--data", "--host", "--port"};
    static const std::set<std::string> addStudent = {"--data", "--user", "--password", "--books", "--id"};
    static const std::set<std::string> caPath = {"--data"};
    if (command == "serve") {
        return serve;
    }
    if (command == "add-student") {
        return addStudent;
    }
    if (command == "ca-path") {
        return caPath;
    }
    throw std::invalid_argument(command.empty() ? "no command given" : "unknown command \"" + command + "\"");
}

} // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine line;
    line.command = args.empty() ? "" : args.front();
    const auto& allowed = optionsOf(line.command);
    std::set<std::string> seen;
    // Steps over an option and its value together, so a value is taken as it stands even if it
    // begins with dashes.
    for (std::size_t i = 1; i < args.size(); i += 2) {
        const std::string& option = args[i];
        if (!allowed.contains(option)) {
            throw std::invalid_argument("unknown option \"" + option + "\" for " + line.command);
        }
        if (i + 1 == args.size()) {
            throw std::invalid_argument(option + " wants a value");
        }
        // insert reports false when the option was already there, so a repeat is an error and does
        // not silently replace the first value.
        if (!seen.insert(option).second) {
            throw std::invalid_argument(option + " is given twice");
        }
        const std::string& value = args[i + 1];
        if (option == "--data") {
            line.dataDir = value;
        } else if (option == "--host") {
            line.host = value;
        } else if (option == "--port") {
            // The upper limit of 65535 makes the cast to int lossless.
            line.port = static_cast<int>(number(value, option, 0, 65535));
        } else if (option == "--user") {
            line.user = value;
        } else if (option == "--password") {
            line.password = value;
        } else if (option == "--books") {
            line.books = bookList(value);
        } else {
            // Only --id can get here, because the allowed set has already refused every other
            // name.
            line.id = number(value, option, 1, largest);
        }
    }
    // Catches both a missing --data and one given as an empty string.
    if (line.dataDir.empty()) {
        throw std::invalid_argument(line.command + " wants --data DIR");
    }
    if (line.command == "add-student" && (line.user.empty() || line.password.empty())) {
        throw std::invalid_argument("add-student wants a non-empty --user and --password");
    }
    // The host has a default, so it is empty only when the user passed an empty value.
    if (line.host.empty()) {
        throw std::invalid_argument("--host is empty");
    }
    return line;
}

} // namespace lumora::school
