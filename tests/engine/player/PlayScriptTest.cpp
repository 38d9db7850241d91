/*
 * Runs small play scripts against a real engine with two scenes on disk and checks the result, the
 * report and the messages for failing steps. The fixture writes the scene files, loads the first
 * scene and lets its component switch to the second after two seconds. A script is parsed as a
 * whole first and then run line by line. The result is 0 when every step passes and 1 when one
 * fails, and the last report line then tells why.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneFiles.h"
#include "engine/player/PlayScript.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lumora {
namespace {

// Waits, then loads the next scene: the smallest screen flow there is.
class LoadAfter : public Component {
public:
    std::string Cena;
    float Espera = 0;
    void onStart() override { startRoutine(run()); }
    // The routine is suspended while it waits, so frames go on running. The log line comes before
    // the load, so it is there once the next scene shows.
    Routine run() {
        co_await wait(Espera);
        Log::info("loading " + Cena);
        engine().scenes().load(Cena);
    }
    // Ties the names used in the scene file to the members, so that the data can set them.
    static void describe(TypeTable<LoadAfter>& t) { t.field("Cena", &LoadAfter::Cena).field("Espera", &LoadAfter::Espera); }
};

class PlayScriptTest : public ::testing::Test {
protected:
    // The order counts: the files and the component type must exist before the scene is loaded.
    // The closing frame lets the first scene start, so a script finds it already running.
    PlayScriptTest() : root(std::filesystem::temp_directory_path() / ("lumora-play-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "scenes/First.json")
            << R"({"objects": [{"name": "Ctl", "components": [{"type": "LoadAfter", "Cena": "Second", "Espera": 2}]}]})";
        std::ofstream(root / "scenes/Second.json") << R"({"objects": [{"name": "Done"}]})";
        ComponentRegistry::global().add<LoadAfter>("LoadAfter");
        installDataLayer(engine, root / "scenes");
        engine.provide(std::make_shared<KeyValueStore>(root / "store.db"));
        engine.service<KeyValueStore>().setString("Usuario", "ana");
        engine.scenes().load("First");
        engine.runFrame();
    }
    ~PlayScriptTest() override { std::filesystem::remove_all(root); }

    int play(const std::string& text) { return script.run(PlayScript::parse(text)); }

    // root comes first, as the script's output folder is built from it; player and script hold on
    // to the engine and follow it.
    std::filesystem::path root;
    Engine engine;
    Player player{engine};
    PlayScript script{player, engine, root / "out"};
};

TEST_F(PlayScriptTest, SceneThatWaitsTwoSecondsThenLoadsTheNext) {
    // At 1.9 seconds the first scene must still be there; the switch at 2.0 then falls well inside
    // the one second that wait-scene allows.
    const int result = play(R"(
        # the first scene stays for two seconds
        expect-scene First
        wait 1.9
        expect-scene First
        expect-no-log "loading Second"
        wait-scene Second 1
        expect-log "loading Second"
        expect-active Done
        expect-store Usuario ana
        set-store Usuario "bia s"
        expect-store Usuario "bia s"
    )");
    EXPECT_EQ(result, 0) << script.report().back();
    EXPECT_NEAR(engine.time().gameTime, 2.0, 0.05);
    std::ifstream report(root / "out/report.txt");
    std::string first;
    std::getline(report, first);
    EXPECT_EQ(first, "ok    line 3: expect-scene First");
}

TEST_F(PlayScriptTest, FailingStepIsNamedAndStopsTheScript) {
    struct Case {
        const char* script;
        const char* failure;
    };
    // Each expected text is searched for inside the last report line, so a row may give just a
    // part. Several values sit right past a limit: 3601 seconds, 100001 steps, and 2147483648, one
    // more than a 32-bit int holds. 1e39 fits a double but not a float.
    const Case cases[] = {
        {"expect-scene Second\nwait 1", "FAIL  line 1: expect-scene Second -- the scene is First"},
        {"wait 0.1\nexpect-store Usuario bia", "FAIL  line 2: expect-store Usuario bia -- Usuario is \"ana\""},
        {"tap Nowhere", "FAIL  line 1: tap Nowhere -- no object \"Nowhere\" in scene First"},
        {"jump 3", "FAIL  line 1: jump 3 -- unknown command jump"},
        {"wait-scene Third 0.5", "did not come"},
        // Numbers: finite, not negative, bounded; a bad one fails its own line.
        {"wait 0.1\nwait inf", "FAIL  line 2: wait inf -- \"inf\" is not a number of seconds from 0 to 3600"},
        {"wait nan", "\"nan\" is not a number of seconds"},
        {"wait -1", "\"-1\" is not a number of seconds"},
        {"wait 1e400", "\"1e400\" is not a number of seconds"},
        {"wait 3601", "\"3601\" is not a number of seconds"},
        {"wait 2s", "\"2s\" is not a number of seconds"},
        {"wait-scene Second 1e300", "FAIL  line 1: wait-scene Second 1e300 -- \"1e300\" is not a number of seconds"},
        {"wait-active Done -0.5", "\"-0.5\" is not a number of seconds"},
        {"frames 1e12", "\"1e12\" is not a whole number from 0 to 100000"},
        {"frames 2147483648", "\"2147483648\" is not a whole number"},
        {"frames -3", "\"-3\" is not a whole number"},
        {"backspace 100001", "\"100001\" is not a whole number"},
        {"tap-at nan 3", "\"nan\" is not a screen coordinate"},
        {"tap-at 1 1e39", "\"1e39\" is not a screen coordinate"},
    };
    // The level is shared by the whole process, so it is set back after the loop.
    Log::setEchoLevel(LogLevel::Warning);
    for (const Case& c : cases) {
        // The script is new for each row but the engine runs on. The waits that really run add up
        // to about 0.7 seconds, less than the two after which the scene named in the messages
        // would change.
        PlayScript fresh(player, engine, root / "out");
        EXPECT_EQ(fresh.run(PlayScript::parse(c.script)), 1) << c.script;
        EXPECT_NE(fresh.report().back().find(c.failure), std::string::npos) << fresh.report().back();
    }
    Log::setEchoLevel(LogLevel::Info);
    // An open quote is refused while parsing, before any step can run.
    EXPECT_THROW(PlayScript::parse("type \"open"), std::runtime_error);
}

} // namespace
} // namespace lumora
