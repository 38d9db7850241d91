#pragma once

#include "engine/player/Player.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumora {

// One line of a play script: a command and its words (quotes group words with spaces).
struct ScriptStep {
    int line = 0;
    std::string text;
    std::vector<std::string> words;
};

// Runs a small, readable script of player steps and writes a report. Commands:
//   wait SECONDS | frames N | tap PATH | tap-at X Y | press PATH | release PATH
//   drag FROM TO | drag-between FROM A B | stroke X Y X Y ... | type TEXT | backspace [N]
//   key NAME [N] | screenshot FILE.png
//   wait-scene NAME [TIMEOUT] | wait-active PATH [TIMEOUT] | wait-missing PATH [TIMEOUT]
//   expect-scene NAME | expect-active PATH | expect-inactive PATH | expect-missing PATH
//   tap-child PATH N (the Nth child on screen, from 1) | expect-children PATH [PREFIX ...] (the
//   children on screen, in order, one name starting with each prefix)
//   set-store KEY VALUE | expect-store KEY VALUE | expect-no-store KEY | expect-log TEXT | expect-no-log TEXT
// Key names: escape (or back), enter, tab, backspace, delete, left, right, home, end.
// Modules add their own (expect-text ...) with addCommand. Lines starting with # are comments.
class PlayScript {
public:
    using Command = std::function<void(const ScriptStep&)>;

    PlayScript(Player& player, Engine& engine, std::filesystem::path outDir);

    void addCommand(const std::string& name, Command command);
    static std::vector<ScriptStep> parse(const std::string& text);

    // Runs every step; stops at the first failure. Returns 0 on success, 1 on a failed step.
    int run(const std::vector<ScriptStep>& steps);
    int runFile(const std::filesystem::path& script);

    const std::vector<std::string>& report() const { return report_; }
    // Thrown by a command whose expectation does not hold.
    struct Failure : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    static void need(const ScriptStep& step, std::size_t words);
    // Word `index` of the step as seconds (finite, 0 to 3600), a count (whole, 0 to 100000) or a
    // screen coordinate; anything else fails the step.
    static double seconds(const ScriptStep& step, std::size_t index);
    static int count(const ScriptStep& step, std::size_t index);
    static float coordinate(const ScriptStep& step, std::size_t index);

private:
    void addBuiltins();
    // Waits for the screenshots still being written; false (and report lines) when one failed.
    bool finishScreenshots();
    void writeReport() const;

    Player& player_;
    Engine& engine_;
    std::filesystem::path outDir_;
    std::map<std::string, Command> commands_;
    std::vector<std::string> report_;
};

} // namespace lumora
