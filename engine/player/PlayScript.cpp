/*
 * Runs a text script against a live engine, one command per line, and records how the steps went.
 * runFile reads the file, parse turns its lines into steps, and run looks up each step's first
 * word in commands_ and calls the function found there. Commands fail by throwing, and run turns
 * the exception into a report line and stops. Background screenshots are waited for before the
 * report is written, as their failures add lines to it.
 */
#include "engine/player/PlayScript.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/KeyValueStore.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace lumora {
namespace {
constexpr double defaultWaitTimeout = 30;

// Splits on spaces and tabs outside quotes. Quotes are dropped and may cover just part of a word:
// tap "Main Menu"/Play gives the words tap and Main Menu/Play. There is no escape, so a word
// cannot hold a quote character.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string current;
    bool quoted = false;
    // Tells a started word from a gap, so that "" yields an empty word while a run of spaces
    // yields none.
    bool any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any) {
                words.push_back(current);
            }
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (quoted) {
        throw std::runtime_error("unclosed quote");
    }
    if (any) {
        words.push_back(current);
    }
    return words;
}

// Bounds on what a script may ask for: a step that waits longer or runs more frames than this is
// a typing slip, and would hold the player for hours.
constexpr double maxSeconds = 3600;
constexpr int maxCount = 100000;
constexpr double maxCoordinate = 1e6;

// The whole word must be a number: 5s stops the parse before the end, and an empty word or 1e999
// sets an error. from_chars also reads inf and nan, hence the isfinite test.
std::optional<double> decimal(const std::string& word) {
    double value = 0;
    const char* end = word.data() + word.size();
    const auto [last, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc() || last != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}
// The list in the error message is written by hand and has to follow the map when a key is added.
KeyInput::Kind keyNamed(const std::string& name) {
    static const std::map<std::string, KeyInput::Kind> keys{
        {"escape", KeyInput::Kind::Back}, {"back", KeyInput::Kind::Back},     {"enter", KeyInput::Kind::Enter},
        {"tab", KeyInput::Kind::Tab},     {"backspace", KeyInput::Kind::Backspace},
        {"delete", KeyInput::Kind::Delete}, {"left", KeyInput::Kind::Left}, {"right", KeyInput::Kind::Right},
        {"home", KeyInput::Kind::Home},   {"end", KeyInput::Kind::End},
    };
    const auto found = keys.find(name);
    if (found == keys.end()) {
        throw PlayScript::Failure("no key named \"" + name +
                                  "\" (escape, back, enter, tab, backspace, delete, left, right, home, end)");
    }
    return found->second;
}

// The children a player sees: active and not about to go.
std::vector<SceneObject*> shownChildren(const SceneObject& parent) {
    std::vector<SceneObject*> shown;
    for (SceneObject* child : parent.children()) {
        if (child->activeSelf() && !child->isDestroyQueued()) {
            shown.push_back(child);
        }
    }
    return shown;
}
} // namespace

PlayScript::PlayScript(Player& player, Engine& engine, std::filesystem::path outDir)
    : player_(player), engine_(engine), outDir_(std::move(outDir)) {
    addBuiltins();
}

void PlayScript::addCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

double PlayScript::seconds(const ScriptStep& step, std::size_t index) {
    const auto value = decimal(step.words.at(index));
    if (!value || *value < 0 || *value > maxSeconds) {
        throw Failure("\"" + step.words[index] + "\" is not a number of seconds from 0 to " +
                      std::to_string(static_cast<int>(maxSeconds)));
    }
    return *value;
}

// Takes whole numbers only: 2.5 leaves .5 unread and +3 is not accepted, so both fail. -1 does
// parse but falls to the range test.
int PlayScript::count(const ScriptStep& step, std::size_t index) {
    const std::string& word = step.words.at(index);
    int value = 0;
    const auto [last, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || last != word.data() + word.size() || value < 0 || value > maxCount) {
        throw Failure("\"" + word + "\" is not a whole number from 0 to " + std::to_string(maxCount));
    }
    return value;
}

float PlayScript::coordinate(const ScriptStep& step, std::size_t index) {
    const auto value = decimal(step.words.at(index));
    if (!value || std::fabs(*value) > maxCoordinate) {
        throw Failure("\"" + step.words[index] + "\" is not a screen coordinate");
    }
    return static_cast<float>(*value);
}

// The words argument leaves out the command name, hence the 1 added: need(step, 2) wants at least
// three words. Surplus words are not refused here.
void PlayScript::need(const ScriptStep& step, std::size_t words) {
    if (step.words.size() < words + 1) {
        throw Failure(step.words[0] + " needs " + std::to_string(words) + " argument(s)");
    }
}

// Blank and comment lines give no step but still count, so step.line matches the line in the
// script. Each step has at least one word, which run relies on when it reads words[0].
std::vector<ScriptStep> PlayScript::parse(const std::string& text) {
    std::vector<ScriptStep> steps;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        // getline leaves the carriage return of a CRLF line, and splitWords would keep it in the
        // last word, so wait 2 would fail as a number. Dropping it leaves first valid, since the
        // character there is not a carriage return.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        try {
            steps.push_back({number, line.substr(first), splitWords(line)});
        } catch (const std::exception& e) {
            throw std::runtime_error("line " + std::to_string(number) + ": " + e.what());
        }
    }
    return steps;
}

void PlayScript::addBuiltins() {
    // The lambdas outlive these local names, which works because they refer to the Player and
    // Engine themselves; both must outlive this object.
    auto& p = player_;
    auto& e = engine_;
    commands_["wait"] = [&p](const ScriptStep& s) { need(s, 1); p.advance(seconds(s, 1)); };
    commands_["frames"] = [&p](const ScriptStep& s) { need(s, 1); p.frames(count(s, 1)); };
    commands_["tap"] = [&p](const ScriptStep& s) { need(s, 1); p.tap(s.words[1]); };
    commands_["tap-at"] = [&p](const ScriptStep& s) {
        need(s, 2);
        p.tap(Vec2{coordinate(s, 1), coordinate(s, 2)});
    };
    commands_["press"] = [&p](const ScriptStep& s) { need(s, 1); p.press(p.screenPointOf(p.object(s.words[1]))); };
    commands_["release"] = [&p](const ScriptStep& s) {
        need(s, 1);
        p.release(p.screenPointOf(p.object(s.words[1])));
    };
    commands_["drag"] = [&p](const ScriptStep& s) { need(s, 2); p.drag(s.words[1], s.words[2]); };
    commands_["stroke"] = [&p](const ScriptStep& s) {
        need(s, 2);
        // The command name is counted too, so whole pairs make an odd size: stroke 1 2 3 4 has
        // five words.
        if (s.words.size() % 2 == 0) {
            throw Failure("stroke needs pairs of X Y");
        }
        std::vector<Vec2> points;
        for (std::size_t i = 1; i + 1 < s.words.size(); i += 2) {
            points.push_back({coordinate(s, i), coordinate(s, i + 1)});
        }
        p.stroke(points);
    };
    // Releases halfway between two objects (a drop that straddles two targets).
    commands_["drag-between"] = [&p](const ScriptStep& s) {
        need(s, 3);
        // All points are worked out before the pointer goes down. Targets at (100, 50) and (300,
        // 50) give a release at (200, 50).
        const Vec2 a = p.screenPointOf(p.object(s.words[2]));
        const Vec2 b = p.screenPointOf(p.object(s.words[3]));
        p.drag(p.screenPointOf(p.object(s.words[1])), (a + b) * 0.5F);
    };
    commands_["type"] = [&p](const ScriptStep& s) { need(s, 1); p.type(s.words[1]); };
    commands_["backspace"] = [&p](const ScriptStep& s) {
        p.backspace(s.words.size() > 1 ? count(s, 1) : 1);
    };
    commands_["key"] = [&p](const ScriptStep& s) {
        need(s, 1);
        p.key(keyNamed(s.words[1]), s.words.size() > 2 ? count(s, 2) : 1);
    };
    commands_["screenshot"] = [this](const ScriptStep& s) {
        need(s, 1);
        // A false result means that no frame could be captured. The file itself is written in the
        // background, and a failed write comes to light in finishScreenshots, after this step has
        // been reported as ok.
        if (!player_.screenshotInBackground(outDir_ / s.words[1])) {
            throw Failure("screenshot could not be saved (is drawing installed?)");
        }
    };
    commands_["wait-scene"] = [&p, &e](const ScriptStep& s) {
        need(s, 1);
        const double timeout = s.words.size() > 2 ? seconds(s, 2) : defaultWaitTimeout;
        // The condition is tested before any frame runs, so a scene that is already active passes
        // at once, even with a timeout of 0.
        if (!p.advanceUntil([&] { return e.activeScene().name() == s.words[1]; }, timeout)) {
            throw Failure("scene " + s.words[1] + " did not come; the scene is " + e.activeScene().name());
        }
    };
    commands_["wait-active"] = [&p, &e](const ScriptStep& s) {
        need(s, 1);
        const double timeout = s.words.size() > 2 ? seconds(s, 2) : defaultWaitTimeout;
        auto active = [&] {
            // The object may not exist yet, so it is looked up here directly; Player::object would
            // throw on the first try and end the wait.
            SceneObject* o = e.activeScene().findIncludingInactive(s.words[1]);
            return o != nullptr && o->activeInHierarchy();
        };
        if (!p.advanceUntil(active, timeout)) {
            throw Failure(s.words[1] + " did not become active");
        }
    };
    commands_["wait-missing"] = [&p, &e](const ScriptStep& s) {
        need(s, 1);
        const double timeout = s.words.size() > 2 ? seconds(s, 2) : defaultWaitTimeout;
        if (!p.advanceUntil([&] { return e.activeScene().findIncludingInactive(s.words[1]) == nullptr; }, timeout)) {
            throw Failure(s.words[1] + " is still there");
        }
    };
    commands_["expect-scene"] = [&e](const ScriptStep& s) {
        need(s, 1);
        if (e.activeScene().name() != s.words[1]) {
            throw Failure("the scene is " + e.activeScene().name());
        }
    };
    commands_["expect-active"] = [&p](const ScriptStep& s) {
        need(s, 1);
        // object() throws when nothing is found, so an absent object fails this step as well as an
        // inactive one.
        if (!p.object(s.words[1]).activeInHierarchy()) {
            throw Failure(s.words[1] + " is not active");
        }
    };
    commands_["expect-inactive"] = [&p](const ScriptStep& s) {
        need(s, 1);
        if (p.object(s.words[1]).activeInHierarchy()) {
            throw Failure(s.words[1] + " is active");
        }
    };
    commands_["tap-child"] = [&p](const ScriptStep& s) {
        need(s, 2);
        const auto children = shownChildren(p.object(s.words[1]));
        const auto n = static_cast<std::size_t>(count(s, 2));
        // count lets 0 through, but children are numbered from 1, and 0 would wrap round in n - 1
        // below.
        if (n < 1 || n > children.size()) {
            throw Failure(s.words[1] + " has " + std::to_string(children.size()) + " children on screen, not " + s.words[2]);
        }
        p.tap(p.screenPointOf(*children[n - 1]));
    };
    commands_["expect-children"] = [&p](const ScriptStep& s) {
        need(s, 1);
        std::string seen;
        bool match = true;
        const auto children = shownChildren(p.object(s.words[1]));
        for (std::size_t i = 0; i < children.size(); ++i) {
            seen += (i > 0 ? ", " : "") + children[i]->name();
            // Child i is held against word i + 2, after the command and the path. For
            // expect-children Row A B, a third child would need word 4 of a four-word step, so
            // match turns false. The loop goes on after a mismatch so that the message lists all
            // names.
            match = match && i + 2 < s.words.size() && children[i]->name().starts_with(s.words[i + 2]);
        }
        // Catches too few children, which the loop cannot see. With no prefixes the step passes
        // only when no child is shown.
        if (!match || children.size() != s.words.size() - 2) {
            throw Failure(s.words[1] + " holds [" + seen + "]");
        }
    };
    commands_["expect-missing"] = [&e](const ScriptStep& s) {
        need(s, 1);
        if (e.activeScene().findIncludingInactive(s.words[1]) != nullptr) {
            throw Failure(s.words[1] + " exists");
        }
    };
    commands_["set-store"] = [&e](const ScriptStep& s) {
        need(s, 2);
        e.service<KeyValueStore>().setString(s.words[1], s.words[2]);
    };
    commands_["expect-store"] = [&e](const ScriptStep& s) {
        need(s, 2);
        const std::string value = e.service<KeyValueStore>().getString(s.words[1]);
        if (value != s.words[2]) {
            throw Failure(s.words[1] + " is \"" + value + "\"");
        }
    };
    commands_["expect-no-store"] = [&e](const ScriptStep& s) {
        need(s, 1);
        if (e.service<KeyValueStore>().hasKey(s.words[1])) {
            throw Failure(s.words[1] + " is present");
        }
    };
    commands_["expect-log"] = [](const ScriptStep& s) {
        need(s, 1);
        if (!Log::contains(s.words[1])) {
            throw Failure("no log line holds \"" + s.words[1] + "\"");
        }
    };
    commands_["expect-no-log"] = [](const ScriptStep& s) {
        need(s, 1);
        if (Log::contains(s.words[1])) {
            throw Failure("a log line holds \"" + s.words[1] + "\"");
        }
    };
}

int PlayScript::run(const std::vector<ScriptStep>& steps) {
    for (const auto& step : steps) {
        auto command = commands_.find(step.words[0]);
        try {
            if (command == commands_.end()) {
                throw Failure("unknown command " + step.words[0]);
            }
            command->second(step);
            report_.push_back("ok    line " + std::to_string(step.line) + ": " + step.text);
        } catch (const std::exception& e) {
            report_.push_back("FAIL  line " + std::to_string(step.line) + ": " + step.text + " -- " + e.what());
            Log::error("play script failed at line " + std::to_string(step.line) + " (" + step.text + "): " + e.what());
            // Comes before writeReport so that lost screenshots get their lines. The result is
            // ignored, as the run has failed anyway.
            finishScreenshots();
            writeReport();
            return 1;
        }
    }
    // The steps themselves passed, but a screenshot that was not written still fails the run.
    if (!finishScreenshots()) {
        writeReport();
        return 1;
    }
    report_.push_back("all " + std::to_string(steps.size()) + " steps passed");
    writeReport();
    return 0;
}

// Returns 2 when the script cannot be opened, and then no report is written. An unclosed quote
// makes parse throw before any step has run, and that exception goes to the caller.
int PlayScript::runFile(const std::filesystem::path& script) {
    std::ifstream in(script);
    if (!in) {
        Log::error("cannot read play script " + script.string());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    return run(parse(text.str()));
}

bool PlayScript::finishScreenshots() {
    const auto failed = player_.finishScreenshots();
    for (const auto& file : failed) {
        report_.push_back("FAIL  screenshot " + file.string() + " could not be written");
        Log::error("play script: screenshot " + file.string() + " could not be written");
    }
    return failed.empty();
}

void PlayScript::writeReport() const {
    std::filesystem::create_directories(outDir_);
    // Opening the file truncates it, and report_ holds all lines so far, so each write gives the
    // full report.
    std::ofstream out(outDir_ / "report.txt");
    for (const auto& line : report_) {
        out << line << '\n';
    }
}

} // namespace lumora
