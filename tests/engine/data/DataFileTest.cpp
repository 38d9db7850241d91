/*
 * Checks how scene files become live scenes, how broken files are refused and how a scene is
 * prepared in the background. Each test writes JSON into the fixture's folder, loads it through
 * the engine and inspects the objects, the error text or the progress. Direct calls of parse and
 * build let a DataError reach the test, while scenes().load() turns it into a log entry and keeps
 * the current scene. The background tests share data between the main thread and a worker, so a
 * mutex guards it.
 */
#include "DataFixture.h"

#include "engine/data/DataError.h"
#include "engine/data/Event.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace lumora::testing {
namespace {

using DataFile = DataFixture;

TEST_F(DataFile, BuildsObjectsComponentsFieldsAndReferences) {
    // Target and Alvo name objects by their path from the root of the file. The second Lista
    // record leaves out Pontos and Alvo, which is allowed.
    write("scenes/Menu.json", R"({"objects": [
      {"name": "Canvas", "rect": {"size": [800, 600]}, "children": [
        {"name": "Box", "tag": "Colisor", "active": false, "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0],
         "pivot": [0, 0], "position": [10, 20], "size": [50, 40]}},
        {"name": "Ctl", "components": [{"type": "Holder", "Target": "Canvas/Box", "Cor": "#FF800080",
          "Posicao": [1, 2, 3], "Flag": true, "Tempo": 1.5,
          "Lista": [{"Letra": "A", "Pontos": 2, "Alvo": "Canvas/Box"}, {"Letra": "B"}],
          "Quando": [{"target": "Canvas/Ctl", "component": "Holder", "call": "Escrever", "arg": "oi"},
                     {"target": "Canvas/Box", "call": "setActive", "arg": true}]}]}
      ]}]})");
    engine.scenes().load("Menu");
    // The scene is inspected only after a frame has run, and activeScene() is asked for after that
    // frame too, so the reference is to the new scene.
    engine.runFrame();
    Scene& scene = engine.activeScene();
    ASSERT_EQ(scene.name(), "Menu");
    // The file sets Box inactive, hence the search that includes inactive objects.
    SceneObject* box = scene.findIncludingInactive("Canvas/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->tag(), "Colisor");
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(box->anchoredPosition(), (Vec2{10, 20}));
    auto* holder = scene.find("Ctl")->getComponent<Holder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Target.get(), box);
    // The digits are read in pairs as red, green, blue and alpha: FF is 255, 80 is 128, 00 is 0
    // and the last 80 is 128.
    EXPECT_EQ(holder->Cor, Color::fromBytes(255, 128, 0, 128));
    EXPECT_EQ(holder->Posicao, (Vec3{1, 2, 3}));
    EXPECT_TRUE(holder->Flag);
    ASSERT_EQ(holder->Lista.size(), 2U);
    EXPECT_EQ(holder->Lista[0].Alvo.get(), box);
    EXPECT_EQ(holder->Lista[1].Letra, "B");
    // Runs both calls of the list. The first names a component and passes "oi" to its method; the
    // second names none, so setActive goes to the object itself and turns Box on.
    holder->Quando.invoke();
    EXPECT_EQ(holder->lastText, "oi");
    EXPECT_TRUE(box->activeSelf());
}

TEST_F(DataFile, BrokenFilesFailWithFileObjectAndProblem) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // Each level opens an object and its children array, and the second loop closes them in the
    // same number, so the text is valid JSON and only its depth can be refused.
    const auto deepObjects = [](int levels) {
        std::string text = R"({"objects": [)";
        for (int i = 0; i < levels; ++i) {
            text += R"({"name": "A", "children": [)";
        }
        for (int i = 0; i < levels; ++i) {
            text += "]}";
        }
        return text + "]}";
    };
    // Each case breaks one rule, and its message is a part of the expected error, mostly the
    // object path, the field and the problem. The numeric cases sit at different limits: 1e400
    // does not fit a double and fails as JSON, 3e38 would fit a float but is still refused as a
    // position, and 4294967296 is 2^32, too big for the int Pontos. 18446744073709551615 is the
    // largest unsigned 64-bit number; cut down to an int it would turn into -1, so it has to be
    // caught before the conversion.
    const Case cases[] = {
        {"BadJson", R"({"objects": [)", "BadJson.json: is not valid JSON"},
        {"NoObjects", R"({"things": []})", "expected {\"objects\""},
        {"NoName", R"({"objects": [{"children": []}]})", "needs a \"name\""},
        {"UnknownKey", R"({"objects": [{"name": "A", "colour": 1}]})", "A: unknown key \"colour\""},
        {"UnknownType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "A: unknown component type \"Nope\""},
        {"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Alvo": 1}]}]})",
         "A: unknown field \"Alvo\" of Holder"},
        {"WrongValue", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Flag": "yes"}]}]})",
         "A: field Holder.Flag: expected true or false"},
        {"DanglingRef",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Holder", "Target": "A/C"}]}]}]})",
         "A/B: field Holder.Target: reference to an object that is not in the file: \"A/C\""},
        {"RecordField", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Lista": [{"Letter": "x"}]}]}]})",
         "A: field Holder.Lista: unknown record field \"Letter\""},
        {"BadColour", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Cor": "#12"}]}]})",
         "bad colour"},
        {"MissingTemplate", R"({"objects": [{"name": "A", "template": "Prefabs/None"}]})",
         "A: template not found: Prefabs/None"},
        {"BadCall", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Quando": [{"target": "A"}]}]}]})",
         "a call needs \"target\" and \"call\""},
        {"CallComponentNotText",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Quando": [{"target": "A", "call": "Bater", "component": 3}]}]}]})",
         "A: field Holder.Quando: expected text, found 3"},
        {"CallArgObjectNotText",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Quando": [{"target": "A", "call": "Bater", "arg": {"object": []}}]}]}]})",
         "A: field Holder.Quando: expected text, found []"},
        {"CallArgTooBig",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Quando": [{"target": "A", "call": "Bater", "arg": 1e300}]}]}]})",
         "A: field Holder.Quando: the number 1e+300 is out of range"},
        {"NumberOverflow", R"({"objects": [{"name": "A", "position": [1e400, 0]}]})", "is not valid JSON"},
        {"FarAway", R"({"objects": [{"name": "A", "position": [3e38, 0]}]})", "A: field position: the number 3e+38 is out of range"},
        {"HugeSize", R"({"objects": [{"name": "A", "rect": {"size": [100, 1e7]}}]})", "A: field size: the number 10000000.0 is out of range"},
        {"HugeScale", R"({"objects": [{"name": "A", "scale": -1e9}]})", "A: field scale: the number -1000000000.0 is out of range"},
        {"WholeNumberTooBig", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Lista": [{"Pontos": 4294967296}]}]}]})",
         "A: field Holder.Lista.Pontos: the number 4294967296 is out of range"},
        {"WholeNumberUnsigned", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Lista": [{"Pontos": 18446744073709551615}]}]}]})",
         "A: field Holder.Lista.Pontos: the number 18446744073709551615 is out of range"},
        {"TimeNotANumber", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Tempo": [1]}]}]})",
         "A: field Holder.Tempo: expected a number, found [1]"},
        {"LongValueQuotedShort",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Flag": ")" + std::string(500, 'x') + R"("}]}]})",
         "expected true or false, found \"xxxxxxxx"},
        {"DeepNesting", deepObjects(200), "nests deeper than 64 levels"},
    };
    // Log settings are static and outlast this test, so the level is put back to Info at the end.
    Log::setEchoLevel(LogLevel::Error);
    for (const Case& c : cases) {
        write(std::string("scenes/") + c.name + ".json", c.text);
        auto* source = engine.scenes().source();
        try {
            // Parsing and building share one try block because a case may fail in either: bad
            // syntax while parsing, other problems once the content is looked at.
            auto scene = source->build(c.name, source->parse(c.name));
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << c.name << " loaded";
        } catch (const DataError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
            // The file name has to be in the message as well, whatever the problem is.
            EXPECT_NE(message.find(std::string(c.name) + ".json"), std::string::npos) << message;
        }
    }
    // Uses the file that the loop wrote for the case of this name, now through the normal load,
    // which does not throw.
    engine.scenes().load("UnknownField");
    engine.runFrame();
    EXPECT_EQ(engine.activeScene().name(), "") << "a broken scene leaves the current one on screen";
    EXPECT_TRUE(Log::contains("scene UnknownField failed to load"));
    Log::setEchoLevel(LogLevel::Info);
}

TEST_F(DataFile, BackgroundLoadReportsProgressThenSwitches) {
    write("scenes/Next.json", R"({"objects": [{"name": "Only"}]})");
    auto load = engine.scenes().loadInBackground("Next");
    std::vector<float> seen;
    // The limit of 10 frames stops the loop if the load does not finish.
    while (!load->isDone() && seen.size() < 10) {
        engine.runFrame();
        seen.push_back(load->progress());
    }
    // Two frames are enough: half of 0.9 after the first, 0.9 after the second. The progress stays
    // at 0.9 even when the load is done.
    EXPECT_EQ(seen, (std::vector<float>{0.45F, 0.9F}));
    EXPECT_EQ(engine.activeScene().name(), "Next");
    // A scene without a file has failed as soon as the call returns, with no frame in between.
    EXPECT_TRUE(engine.scenes().loadInBackground("Missing")->failed());
}

// Notes (text files) read by a counting two-half loader, so a test sees what was prepared where.
struct Note {};

// Four notes are reachable in different ways: named by the scene, named by a template the scene
// instantiates, listed as a start resource, or named only inside a template that the scene merely
// mentions. The first three are prepared on the worker; the last is read on the main thread when
// asked for.
TEST_F(DataFile, BackgroundLoadPreparesWhatItsSceneUsesOnAWorkerOnce) {
    std::mutex mutex;
    std::vector<std::string> read; // by the preparer, with "(main)" when on the main thread
    const auto mainThread = std::this_thread::get_id();
    // The first function is the half that may run on the worker, so it touches the shared list
    // under the lock only. The second makes the Note from what was prepared and records nothing,
    // so the list counts preparations alone.
    engine.resources().registerLoader<Note>(
        {".txt"},
        [&](const std::filesystem::path& file) {
            const std::scoped_lock lock(mutex);
            read.push_back(file.stem().string() + (std::this_thread::get_id() == mainThread ? " (main)" : ""));
            return Resources::Prepared{std::make_shared<int>(0), {}};
        },
        [](const std::filesystem::path&, const std::string&, const std::shared_ptr<void>&) {
            return std::make_shared<Note>();
        });
    // The notes can be empty, since the loader looks at the file name and not at the content.
    for (const char* note : {"inScene", "inPart", "inList", "atStart"}) {
        write(std::string("resources/Notes/") + note + ".txt", "");
    }
    write("resources/Prefabs/Part.json", R"({"objects": [{"name": "Part",
        "components": [{"type": "Holder", "Lista": [{"Letra": "Notes/inPart"}]}]}]})");
    write("resources/Prefabs/Listed.json", R"({"objects": [{"name": "Listed",
        "components": [{"type": "Holder", "Lista": [{"Letra": "Notes/inList"}]}]}]})");
    // Part is instantiated; Listed is only named, as a list of templates for code to pick from.
    write("scenes/Next.json", R"({"objects": [{"name": "A", "template": "Prefabs/Part"},
        {"name": "B", "components": [{"type": "Holder",
         "Lista": [{"Letra": "Notes/inScene"}, {"Letra": "Prefabs/Listed"}]}]}]})");
    // No scene or template file mentions Notes/atStart, so this function is the only way the load
    // can learn of it.
    engine.scenes().setStartResources([](const std::string& scene) {
        return scene == "Next" ? std::vector<std::string>{"Notes/atStart"} : std::vector<std::string>{};
    });
    auto load = engine.scenes().loadInBackground("Next");
    engine.runFrame();
    {
        // The lock must end with this block. Loading inList below runs the preparer on this same
        // thread, and locking a std::mutex again on the thread that holds it is not allowed.
        const std::scoped_lock lock(mutex);
        // Sorted so that the check does not depend on the order in which the notes were prepared.
        std::sort(read.begin(), read.end());
        EXPECT_EQ(read, (std::vector<std::string>{"atStart", "inPart", "inScene"}))
            << "prepared on the worker, within the frame on a virtual clock";
    }
    engine.runFrame();
    EXPECT_TRUE(load->isDone());
    // inList comes last, so that its entry is the last one in the list when it is checked below.
    for (const char* note : {"Notes/inScene", "Notes/inPart", "Notes/atStart", "Notes/inList"}) {
        EXPECT_NE(engine.resources().load<Note>(note), nullptr) << note;
    }
    const std::scoped_lock lock(mutex);
    // Three from the worker plus inList; a second read of a prepared note would make it five or
    // more.
    EXPECT_EQ(read.size(), 4U) << "the prepared ones are not read again";
    EXPECT_EQ(read.back(), "inList (main)");
}

// Frames go on while a worker prepares: the bar moves with what is made and never goes back.
TEST_F(DataFile, BackgroundLoadProgressRisesWhilePreparing) {
    std::mutex mutex;
    std::condition_variable opened;
    bool lastOpen = false;
    engine.resources().registerLoader<Note>(
        {".txt"},
        [&](const std::filesystem::path& file) {
            std::unique_lock lock(mutex);
            // n1 to n3 pass straight through, and n4 blocks until lastOpen is set. Waiting gives
            // up the mutex, so the main thread can take it to set the flag.
            opened.wait(lock, [&] { return lastOpen || file.stem() != "n4"; });
            return Resources::Prepared{std::make_shared<int>(0), {}};
        },
        [](const std::filesystem::path&, const std::string&, const std::shared_ptr<void>&) {
            return std::make_shared<Note>();
        });
    for (const char* note : {"n1", "n2", "n3", "n4"}) {
        write(std::string("resources/Notes/") + note + ".txt", "");
    }
    write("scenes/Next.json", R"({"objects": [{"name": "B", "components": [{"type": "Holder",
         "Lista": [{"Letra": "Notes/n1"}, {"Letra": "Notes/n2"}, {"Letra": "Notes/n3"}, {"Letra": "Notes/n4"}]}]}]})");
    // In step, a frame would wait for the worker, which waits for n4, which only this thread can
    // open.
    engine.scenes().setPreparationsInStep(false);
    auto load = engine.scenes().loadInBackground("Next");
    std::vector<float> seen;
    auto frame = [&] {
        engine.runFrame();
        seen.push_back(load->progress());
    };
    // n4 held back: the three before it are made, one frame slice at a time.
    auto openLast = [&] {
        {
            // The flag changes under the mutex the worker waits with. Otherwise the notification
            // could fall between the worker's check of the flag and its sleep, and be lost.
            const std::scoped_lock lock(mutex);
            lastOpen = true;
        }
        opened.notify_all();
    };
    // Testing for empty first keeps back() from being called before there is an entry. The worker
    // runs in real time, so the number of frames is not fixed and the cap is generous.
    for (int i = 0; seen.empty() || seen.back() <= 0.45F; ++i) {
        if (i == 100000) {
            // FAIL() leaves the test at once, so n4 is opened first; otherwise the worker would go
            // on waiting on local variables that are gone.
            openLast();
            FAIL() << "no progress while three of four are prepared";
        }
        frame();
    }
    // With one of four notes outstanding the bar has to stay between 0.45 and 0.9.
    EXPECT_LT(seen.back(), 0.9F);
    EXPECT_FALSE(load->isDone());
    openLast();
    while (!load->isDone()) {
        frame();
    }
    // is_sorted accepts equal neighbours, so frames in which nothing was finished are fine.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "the progress went back";
    EXPECT_EQ(seen.back(), 0.9F);
    EXPECT_EQ(engine.activeScene().name(), "Next");
}

} // namespace
} // namespace lumora::testing
