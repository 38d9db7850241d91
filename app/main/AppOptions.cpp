/*
 * Turns the program's arguments into a CommandLine and writes the help text. parseCommandLine
 * reads the command word, lets parseOptions apply the options, then fills in the folders that were
 * not given. One table, optionTable, drives both the parsing and the option lists of the help, so
 * a new option needs just a row there. Bad input is reported by throwing std::invalid_argument
 * with a message meant for the user.
 */
#include "app/main/AppOptions.h"

#include "engine/store/DataFolder.h"

#include <array>
#include <charconv>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lumora::app {
namespace {
using Setter = std::function<void(CommandLine&, const std::string&)>;

// A row with a non-empty value takes the next argument as its value; a switch has its setter
// called with an empty string. run and play say which command accepts the option and in which help
// list it appears.
struct OptionRow {
    std::string_view name;
    std::string_view value; // what follows the option; empty for a switch
    std::string_view help;
    bool run;
    bool play;
    Setter set;
};

// Number is deduced from lowest unless it is given explicitly.
template <typename Number>
Number wholeNumber(const std::string& option, const std::string& text, Number lowest, const std::string& wanted) {
    Number n{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text has to be a number: "12abc" stops early, an overflow sets error, and a
    // leading plus or space is refused. A minus sign is refused for unsigned types, and for signed
    // ones the result still has to reach lowest.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || n < lowest) {
        throw std::invalid_argument(option + " needs " + wanted + ", not \"" + text + "\"");
    }
    return n;
}

void setSize(CommandLine& line, const std::string& text) {
    const std::string wanted = "WIDTHxHEIGHT in pixels, e.g. 1280x720";
    // The first small x splits the text: 1280x720 gives 1280 and 720. In 1280x720x2 the second
    // part is "720x2", which wholeNumber refuses; 0 fails against the lowest value of 1.
    const auto x = text.find('x');
    if (x == std::string::npos) {
        throw std::invalid_argument("--size needs " + wanted + ", not \"" + text + "\"");
    }
    line.options.width = wholeNumber("--size", text.substr(0, x), 1, wanted);
    line.options.height = wholeNumber("--size", text.substr(x + 1), 1, wanted);
}

// The rows stand in the order the help shows them. The array size has to match their number: too
// small does not compile, too large leaves rows with an empty name and no setter. The table is
// static, so the pointers findOption hands out stay valid.
const std::array<OptionRow, 14>& optionTable() {
    static const std::array<OptionRow, 14> table{{
        {"--window", "", "open a window (what run always does)", true, false, [](CommandLine&, const std::string&) {}},
        {"--headless", "", "draw into memory, no window (what play always does)", false, true,
         [](CommandLine&, const std::string&) {}},
        {"--size", "WxH", "the window's size (run; default: the largest 16:9 that fits the display) or the "
                          "headless screen's (play; default: 1920x1080)",
         true, true, setSize},
        {"--fullscreen", "", "start in full screen (F11 switches at any time)", true, false,
         [](CommandLine& l, const std::string&) { l.options.fullscreen = true; }},
        {"--software", "", "draw on the CPU (the default on a machine without a GPU)", true, false,
         [](CommandLine& l, const std::string&) { l.options.softwareRenderer = true; }},
        {"--gpu", "", "draw with the GPU", true, false,
         [](CommandLine& l, const std::string&) { l.options.softwareRenderer = false; }},
        {"--scene", "NAME", "start at this scene instead of the opening screen \"Abertura\"", true, true,
         [](CommandLine& l, const std::string& v) { l.options.startScene = v; }},
        {"--settings", "FILE", "settings file: web service host and port, probe address, CA bundle "
                               "(default: the packaged settings.json)",
         true, true, [](CommandLine& l, const std::string& v) { l.options.settings = v; }},
        {"--data", "DIR", "the app's data folder: progress store and saved pictures "
                          "(default: $XDG_DATA_HOME/lumora, i.e. ~/.local/share/lumora)",
         true, true, [](CommandLine& l, const std::string& v) { l.options.dataDir = v; }},
        {"--content", "DIR", "the packaged content folder (scenes, pictures, sounds, fonts)", true, true,
         [](CommandLine& l, const std::string& v) { l.options.content = v; }},
        {"--camera", "CAMERA", "the camera of the AR screens: auto (the first webcam, else none), none, "
                               "virtual:PAGE[:PATH] (printed page 1, 2 or 3 under a scripted motion: still, slide, "
                               "orbit, covered, page-free, no-camera) or file:PATH (a folder of frames or a video, "
                               "looped); default auto",
         true, true, [](CommandLine& l, const std::string& v) { l.options.camera = CameraChoice::parse(v); }},
        {"--seed", "N", "seed of the shuffles, for repeatable runs (default: random)", true, true,
         [](CommandLine& l, const std::string& v) {
             // The type is spelled out because the literal 0 would make Number an int, and seeds
             // above 2147483647 would be refused.
             l.options.seed = wholeNumber<std::uint64_t>("--seed", v, 0, "a whole number from 0 to 18446744073709551615");
         }},
        {"--verbose", "", "show every log line on the console, not only warnings and errors", true, true,
         [](CommandLine& l, const std::string&) { l.options.verbose = true; }},
        {"--out", "DIR", "where play writes report.txt and its screenshots (default: out/play)", false, true,
         [](CommandLine& l, const std::string& v) { l.outDir = v; }},
    }};
    return table;
}

// Only the exact word matches, so a value has to be a separate argument: "--size 1280x720" is
// found, "--size=1280x720" is not.
const OptionRow* findOption(std::string_view name) {
    for (const auto& option : optionTable()) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}


void parseOptions(CommandLine& line, int argc, char** argv) {
    const bool run = line.command == AppCommand::Run;
    const std::string command = run ? "run" : "play";
    // Starts after the program name and the command, which parseCommandLine has already read.
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        // Tested before the option lookup and the script, so "play help" asks for help and does
        // not name a script. A help word standing as an option's value is not seen here, because
        // the value is consumed along with its option.
        if (isHelpWord(word)) {
            line.command = AppCommand::Help;
            return;
        }
        const OptionRow* option = findOption(word);
        if (option == nullptr) {
            // The first word of play without a leading dash is the script, wherever it stands
            // among the options: "play --seed 7 a.txt" works. A second such word is an unknown
            // option.
            if (!run && line.script.empty() && !word.starts_with("-")) {
                line.script = word;
                continue;
            }
            throw std::invalid_argument("unknown option " + word + " for " + command + " (see lumora-app --help)");
        }
        if (!(run ? option->run : option->play)) {
            throw std::invalid_argument(word + " is not an option of " + command + " (see lumora-app --help)");
        }
        std::string value;
        if (!option->value.empty()) {
            if (i + 1 >= argc) {
                throw std::invalid_argument(word + " needs a value: " + std::string(option->value));
            }
            // Moves i past the value, so the loop does not read it as an option. The value is
            // taken whatever it looks like.
            value = argv[++i];
        }
        option->set(line, value);
    }
    // Can be checked only after the loop, as the script may follow the options; a help request has
    // returned by then and needs no script.
    if (!run && line.script.empty()) {
        throw std::invalid_argument("play needs a SCRIPT to play (see lumora-app --help)");
    }
}

// The option names fill the first 20 columns, which leaves 76 of the 96 for the help words.
constexpr std::size_t helpIndent = 20;
constexpr std::size_t helpWidth = 96;

// Words on lines of helpWidth, the lines after the first indented under the first.
std::string wrapped(std::string_view help) {
    std::string out;
    std::size_t column = helpIndent;
    while (!help.empty()) {
        const auto space = help.find(' ');
        const std::string_view word = help.substr(0, space);
        help = space == std::string_view::npos ? std::string_view() : help.substr(space + 1);
        // The 1 is the space before the word: at column 90 a word of 5 letters ends at 96 and
        // fits, one of 6 wraps. The first test keeps a word too long for any line from leaving an
        // empty line before it.
        if (column > helpIndent && column + 1 + word.size() > helpWidth) {
            out += "\n" + std::string(helpIndent, ' ');
            column = helpIndent;
        } else if (column > helpIndent) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
    }
    return out;
}

void appendOptions(std::string& text, bool forRun) {
    for (const auto& option : optionTable()) {
        if (!(forRun ? option.run : option.play)) {
            continue;
        }
        std::string left = "  " + std::string(option.name);
        if (!option.value.empty()) {
            left += " " + std::string(option.value);
        }
        // Pads to the help column: "  --size WxH" has 12 characters and grows to 20. A longer left
        // part would still get one space, but would push its first help line to the right, since
        // wrapped counts from helpIndent.
        left.resize(std::max<std::size_t>(left.size() + 1, helpIndent), ' ');
        text += left + wrapped(option.help) + "\n";
    }
}
} // namespace

bool isHelpWord(std::string_view word) { return word == "--help" || word == "-h" || word == "help"; }

// On Linux /proc/self/exe links to the running program, so /usr/bin/lumora-app leads to
// /usr/share/lumora/content. That folder counts only if it holds resources, which App also
// demands; otherwise the path built into the program is used. The error_code overloads turn a
// failed lookup into this fallback instead of an exception.
std::filesystem::path defaultContentFolder() {
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = program.parent_path().parent_path() / "share" / "lumora" / "content";
        if (std::filesystem::is_directory(installed / "resources", ec)) {
            return installed;
        }
    }
    return LUMORA_CONTENT_DIR;
}

// The command has to come first; options before it are taken for an unknown command.
CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine line;
    const std::string command = argc > 1 ? argv[1] : "";
    if (command.empty()) {
        throw std::invalid_argument("no command given (see lumora-app --help)");
    }
    if (isHelpWord(command)) {
        // The line goes back with its initial values, so help needs neither folders nor further
        // arguments.
        return line;
    }
    if (command == "run") {
        line.command = AppCommand::Run;
        line.options.headless = false;
    } else if (command == "play") {
        line.command = AppCommand::Play;
    } else {
        throw std::invalid_argument("unknown command \"" + command + "\" (see lumora-app --help)");
    }
    parseOptions(line, argc, argv);
    // The defaults come after the options, so that a given folder wins and defaultContentFolder
    // runs only when it is needed.
    line.options.content = line.options.content.empty() ? defaultContentFolder() : line.options.content;
    if (line.options.dataDir.empty()) {
        line.options.dataDir = defaultDataFolder("lumora");
    }
    if (line.options.settings.empty()) {
        // Needs the final content folder, so it follows the content step: with --content /tmp/c
        // and no --settings the file is /tmp/c/settings.json.
        line.options.settings = line.options.content / "settings.json";
    }
    return line;
}

// The option lists of run and play come from optionTable, so an option both accept is listed
// twice. The text around them, including all of track, is written by hand and has to be kept in
// step with the code.
std::string helpText() {
    std::string text =
        "Lumora, a children's English app.\n"
        "\n"
        "usage: lumora-app run [OPTIONS]\n"
        "       lumora-app play SCRIPT [--out DIR] [OPTIONS]\n"
        "       lumora-app track TARGET.png [TARGET.png ...] --frames DIR|VIDEO [--out FILE]\n"
        "       lumora-app --help\n"
        "\n"
        "run   opens the app in a window (needs a display). Keys: Escape goes back or closes, Enter\n"
        "      confirms, Tab moves to the next field, F11 switches full screen, Ctrl+Q quits.\n";
    appendOptions(text, true);
    text +=
        "\n"
        "play  plays the app headless on a virtual clock from a script of steps (wait, tap, type, key,\n"
        "      drag, screenshot, expect-... ; see the README and play/), writes DIR/report.txt and the\n"
        "      screenshots, and exits 1 when a step fails.\n";
    appendOptions(text, false);
    text +=
        "\n"
        "track runs the image tracker over recorded frames (a folder in name order, or a video) and\n"
        "      writes one JSON line per frame: frame name, target index, its four corners, milliseconds.\n"
        "  TARGET.png        a page picture to look for; one or more, the target index counts from 0\n"
        "  --frames DIR|VIDEO  the recorded frames: a folder of pictures in name order, or a video file\n"
        "  --out FILE        where the lines go (default: the standard output)\n"
        "\n"
        "The console shows warnings and errors; --verbose shows every line.\n"
        "Exit status: 0 done, 1 a failure (a failed step, no display, a broken file), 2 a bad command line.\n";
    return text;
}

} // namespace lumora::app
