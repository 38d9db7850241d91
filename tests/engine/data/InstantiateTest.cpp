#include "DataFixture.h"

#include "engine/core/Scene.h"
#include "engine/data/Instantiate.h"

namespace lumora::testing {
namespace {

using Instances = DataFixture;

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
    EXPECT_EQ(ha->Target.get(), a->findChild("Label"));
    EXPECT_EQ(hb->Target.get(), b->findChild("Label"));
    hb->Quando.invoke();
    EXPECT_EQ(ha->hits, 0);
    EXPECT_EQ(hb->hits, 1);
    Log::setEchoLevel(LogLevel::Error);
    EXPECT_EQ(instantiate("Prefabs/Missing", &row), nullptr);
    Log::setEchoLevel(LogLevel::Info);
    EXPECT_EQ(Log::count("resource not found: Prefabs/Missing"), 1U);
}

TEST_F(Instances, CloningALiveObjectRemapsReferencesInsideTheCopy) {
    write("resources/Prefabs/Card.json", cardTemplate);
    SceneObject& outside = engine.activeScene().createObject("Outside");
    SceneObject* original = instantiate("Prefabs/Card");
    auto* logic = original->findChild("Logic")->getComponent<Holder>();
    logic->Lista.push_back({"Z", 1, outside.handle()});
    logic->Tempo = 2.5F;
    logic->hits = 7; // not a data field: the copy starts fresh
    SceneObject& copy = cloneObject(*original);
    auto* copied = copy.findChild("Logic")->getComponent<Holder>();
    EXPECT_EQ(copied->Target.get(), copy.findChild("Label"));
    EXPECT_EQ(copied->Lista.at(0).Alvo.get(), &outside);
    EXPECT_EQ(copied->Tempo, 2.5F);
    EXPECT_EQ(copied->hits, 0);
    copied->Quando.invoke();
    EXPECT_EQ(copied->hits, 1);
    EXPECT_EQ(logic->hits, 7);
}

TEST_F(Instances, NestedTemplateInSceneKeepsItsOwnReferences) {
    write("resources/Prefabs/Card.json", cardTemplate);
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

} // namespace
} // namespace lumora::testing
