/*
 * Checks copies of object trees, made from template files, by cloning live objects or through
 * templates nested in a scene. The central rule is that a reference inside the copied tree points
 * into the new copy, while one to an object outside keeps its target. Tests tell copies apart by
 * comparing object addresses and by invoking an event and seeing whose counter moves. The last
 * test covers templates that cannot be built, which must leave the scene as it was.
 */
#include "DataFixture.h"

#include "engine/core/Scene.h"
#include "engine/data/Instantiate.h"

namespace lumora::testing {
namespace {

using Instances = DataFixture;

// Both the Target and the event point inside the template, by paths that start at its own root, so
// every instance needs its own resolved versions.
constexpr const char* cardTemplate = R"({"objects": [{"name": "Card", "children": [
    {"name": "Label"},
    {"name": "Logic", "components": [{"type": "Holder", "Target": "Card/Label",
      "Quando": [{"target": "Card/Logic", "component": "Holder", "call": "Bater"}]}]}]}]})";

TEST_F(Instances, TemplateInstancesAreFreshTreesWithInternalReferences) {
    write("resources/Prefabs/Card.json", cardTemplate);
    SceneObject& row = engine.activeScene().createObject("Row");
    SceneObject* a = instantiate("Prefabs/Card", &row);
    SceneObject* b = instantiate("Prefabs/Card", &row);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(row.childCount(), 2U);
    auto* ha = a->findChild("Logic")->getComponent<Holder>();
    auto* hb = b->findChild("Logic")->getComponent<Holder>();
    // Each Logic must point to the Label beside it. If references were resolved once and shared,
    // both would name the same object.
    EXPECT_EQ(ha->Target.get(), a->findChild("Label"));
    EXPECT_EQ(hb->Target.get(), b->findChild("Label"));
    // Only the second counter may move, which shows that the event's target is resolved for each
    // instance as well.
    hb->Quando.invoke();
    EXPECT_EQ(ha->hits, 0);
    EXPECT_EQ(hb->hits, 1);
    Log::setEchoLevel(LogLevel::Error);
    EXPECT_EQ(instantiate("Prefabs/Missing", &row), nullptr);
    Log::setEchoLevel(LogLevel::Info);
    // The failed request leaves exactly one log entry, and the caller gets null.
    EXPECT_EQ(Log::count("resource not found: Prefabs/Missing"), 1U);
}

TEST_F(Instances, CloningALiveObjectRemapsReferencesInsideTheCopy) {
    write("resources/Prefabs/Card.json", cardTemplate);
    SceneObject& outside = engine.activeScene().createObject("Outside");
    SceneObject* original = instantiate("Prefabs/Card");
    auto* logic = original->findChild("Logic")->getComponent<Holder>();
    // Fills Letra, Pontos and Alvo in the order they are declared. Alvo points outside the cloned
    // tree, so the copy must keep the same target.
    logic->Lista.push_back({"Z", 1, outside.handle()});
    logic->Tempo = 2.5F;
    logic->hits = 7; // not a data field: the copy starts fresh
    SceneObject& copy = cloneObject(*original);
    auto* copied = copy.findChild("Logic")->getComponent<Holder>();
    EXPECT_EQ(copied->Target.get(), copy.findChild("Label"));
    EXPECT_EQ(copied->Lista.at(0).Alvo.get(), &outside);
    EXPECT_EQ(copied->Tempo, 2.5F);
    EXPECT_EQ(copied->hits, 0);
    // The copy's event has to reach the copy: its counter goes from 0 to 1 while the original
    // stays at 7.
    copied->Quando.invoke();
    EXPECT_EQ(copied->hits, 1);
    EXPECT_EQ(logic->hits, 7);
}

TEST_F(Instances, NestedTemplateInSceneKeepsItsOwnReferences) {
    write("resources/Prefabs/Card.json", cardTemplate);
    // The instance is renamed from Card to First and given a tag. Paths inside the template still
    // start with Card, while the scene reaches the same objects through Board/First.
    write("scenes/Board.json", R"({"objects": [{"name": "Board", "children": [
        {"name": "First", "template": "Prefabs/Card", "tag": "Colisor"},
        {"name": "Ctl", "components": [{"type": "Holder", "Target": "Board/First/Label"}]}]}]})");
    engine.scenes().load("Board");
    engine.runFrame();
    SceneObject* first = engine.activeScene().find("Board/First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->tag(), "Colisor");
    auto* inner = first->findChild("Logic")->getComponent<Holder>();
    EXPECT_EQ(inner->Target.get(), first->findChild("Label"));
    EXPECT_EQ(engine.activeScene().find("Ctl")->getComponent<Holder>()->Target.get(), first->findChild("Label"));
}

// Each broken template, at scene load and when a running screen asks for it: a message naming
// the chain of templates or the file, nothing added to the scene, no crash.
TEST_F(Instances, BrokenTemplatesAreRefusedWithTheirChainAndAddNothing) {
    // Builds a template whose child In uses another template, the link from which the cycles and
    // the long chain are made.
    const auto holding = [](const std::string& inner) {
        return R"({"objects": [{"name": "T", "children": [{"name": "In", "template": ")" + inner + R"("}]}]})";
    };
    write("resources/Prefabs/Self.json", holding("Prefabs/Self"));
    write("resources/Prefabs/Ping.json", holding("Prefabs/Pong"));
    write("resources/Prefabs/Pong.json", holding("Prefabs/Ping"));
    // N0 to N8 each include the next and N9 ends the chain. Nothing repeats, so only the depth
    // limit of 8 can refuse it, which happens at N8, the ninth name.
    for (int i = 0; i < 9; ++i) {
        write("resources/Prefabs/N" + std::to_string(i) + ".json", holding("Prefabs/N" + std::to_string(i + 1)));
    }
    write("resources/Prefabs/N9.json", R"({"objects": [{"name": "Leaf"}]})");
    write("resources/Prefabs/Cut.json", R"({"objects": [{"name": "C", "chil)");
    // 1e99 is valid JSON and fits a double, but not the float Tempo.
    write("resources/Prefabs/BadField.json", R"({"objects": [{"name": "C", "components": [{"type": "Holder", "Tempo": 1e99}]}]})");
    const struct {
        const char* path;
        const char* message;
    } cases[] = {
        {"Prefabs/Self", "T/In: a template includes itself: Prefabs/Self -> Prefabs/Self"},
        {"Prefabs/Ping", "a template includes itself: Prefabs/Ping -> Prefabs/Pong -> Prefabs/Ping"},
        {"Prefabs/N0", "templates nest deeper than 8: Prefabs/N0 -> Prefabs/N1 -> Prefabs/N2 -> Prefabs/N3 -> "
                       "Prefabs/N4 -> Prefabs/N5 -> Prefabs/N6 -> Prefabs/N7 -> Prefabs/N8"},
        {"Prefabs/Cut", "Cut.json: is not valid JSON"},
        {"Prefabs/BadField", "BadField.json: C: field Holder.Tempo: the number 1e+99 is out of range"},
    };
    Log::setEchoLevel(LogLevel::Error);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        write("scenes/Uses.json", R"({"objects": [{"name": "Root", "template": ")" + std::string(c.path) + R"("}]})");
        // Drops the messages of the case before, so they cannot satisfy the log check below.
        Log::clear();
        // The load reports failure right away, without a frame, and keeps the reason in
        // lastLoadError().
        EXPECT_FALSE(engine.scenes().load("Uses"));
        EXPECT_NE(engine.scenes().lastLoadError().find(c.message), std::string::npos) << engine.scenes().lastLoadError();
        SceneObject& row = engine.activeScene().createObject("Row");
        EXPECT_EQ(instantiate(c.path, &row), nullptr);
        // The parent must have no children left over from a template that failed partway.
        EXPECT_EQ(row.childCount(), 0U);
        EXPECT_TRUE(Log::contains(c.message));
        row.destroy();
        // destroy() takes effect at the end of a frame, so this one clears the row away before the
        // next case.
        engine.runFrame();
    }
    Log::setEchoLevel(LogLevel::Info);
}

} // namespace
} // namespace lumora::testing
