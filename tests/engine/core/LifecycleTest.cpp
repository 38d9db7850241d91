/*
 * Records the lifecycle hooks of a component as text and compares the whole list, so a missing,
 * extra or misplaced call fails. Objects and components are made in the engine's active scene, and
 * their hooks run either at once, when something is added or switched, or later in runFrame.
 * Further tests use the same scene to check lookups, parents, sibling order and deferred
 * destruction.
 */
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumora {
namespace {

// Shared by all recorders, so the calls of different components land in one order. It outlives a
// single test, which is why SetUp clears it.
std::vector<std::string> calls;

class Recorder : public Component {
public:
    explicit Recorder(std::string id) : id_(std::move(id)) {}
    void onAwake() override { calls.push_back(id_ + ":awake"); }
    void onEnabled() override { calls.push_back(id_ + ":enable"); }
    void onStart() override { calls.push_back(id_ + ":start"); }
    void onFrame() override { calls.push_back(id_ + ":frame"); }
    void onDisabled() override { calls.push_back(id_ + ":disable"); }
    void onDestroyed() override { calls.push_back(id_ + ":destroy"); }

private:
    std::string id_;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    Scene& scene() { return engine.activeScene(); }
    Engine engine;
};

TEST_F(LifecycleTest, RunsHooksInOrderAcrossTheFirstFrames) {
    auto& obj = scene().createObject("A");
    obj.addComponent<Recorder>("a");
    // Awake and enable have run inside addComponent, while start waits for the first frame and
    // comes before that frame's own hook.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:awake", "a:enable"}));
    engine.runFrame();
    engine.runFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:frame", "a:frame"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentIsInactiveInHierarchyAndNotAwoken) {
    auto& parent = scene().createObject("P");
    parent.setActive(false);
    auto& child = scene().createObject("C", &parent);
    child.addComponent<Recorder>("c");
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    // Adding the component ran no hook, because awake waits until the parent is active too.
    EXPECT_TRUE(calls.empty());
    parent.setActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:awake", "c:enable"}));
    calls.clear();
    parent.setActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:disable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButStartsOnlyOnceEnabled) {
    auto& obj = scene().createObject("A");
    auto* rec = obj.addComponent<Recorder>("a");
    rec->setEnabled(false);
    engine.runFrame();
    // Switched off before its first frame, the component gets neither start nor frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:awake", "a:enable", "a:disable"}));
    calls.clear();
    rec->setEnabled(true);
    engine.runFrame();
    rec->setEnabled(false);
    rec->setEnabled(true);
    engine.runFrame();
    // Start runs once, in the first frame that finds the component enabled. Switching off and on
    // again repeats enable but not start.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:enable", "a:start", "a:frame", "a:disable", "a:enable", "a:frame"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameAndEmptiesHandles) {
    auto& obj = scene().createObject("A");
    auto& child = scene().createObject("B", &obj);
    child.addComponent<Recorder>("b");
    Handle<SceneObject> objHandle = obj.handle();
    Handle<SceneObject> childHandle = child.handle();
    Handle<Recorder> recHandle = child.getComponent<Recorder>()->handleAs<Recorder>();
    engine.runFrame();
    // Drops awake, enable, start and the first frame, so that the list below holds only what
    // follows destroy.
    calls.clear();
    obj.destroy();
    EXPECT_TRUE(objHandle);
    EXPECT_EQ(scene().find("A"), nullptr) << "a queued object is no longer found";
    // obj and child are gone after this frame, so only the handles may be used from here on.
    engine.runFrame();
    EXPECT_FALSE(objHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(recHandle);
    // The component still gets the frame in which its object is queued, then disable before
    // destroy. Destroying the parent took the child along.
    EXPECT_EQ(calls, (std::vector<std::string>{"b:frame", "b:disable", "b:destroy"}));
}

TEST_F(LifecycleTest, LookupsFindActiveObjectsByNamePathTagAndType) {
    auto& canvas = scene().createObject("Canvas");
    auto& box = scene().createObject("Box", &canvas);
    auto& hidden = scene().createObject("Hidden", &canvas);
    hidden.setActive(false);
    box.setTag("Colisor");
    hidden.setTag("Colisor");
    box.addComponent<Recorder>("b");
    hidden.addComponent<Recorder>("h");

    EXPECT_EQ(scene().find("Box"), &box);
    EXPECT_EQ(scene().find("Canvas/Box"), &box);
    EXPECT_EQ(scene().find("Hidden"), nullptr);
    EXPECT_EQ(scene().findIncludingInactive("Hidden"), &hidden);
    EXPECT_EQ(scene().findWithTag("Colisor"), std::vector<SceneObject*>{&box});
    EXPECT_EQ(scene().findComponents<Recorder>().size(), 1U);
    EXPECT_EQ(scene().findComponents<Recorder>(true).size(), 2U);
    // findChild and descendants include inactive children, unlike find and findWithTag.
    EXPECT_EQ(canvas.findChild("Hidden"), &hidden);
    EXPECT_EQ(canvas.descendants().size(), 2U);
}

TEST_F(LifecycleTest, SiblingOrderAndReparenting) {
    auto& row = scene().createObject("Row");
    auto& a = scene().createObject("a", &row);
    auto& b = scene().createObject("b", &row);
    auto& c = scene().createObject("c", &row);
    a.setAsLastSibling();
    EXPECT_EQ(row.children(), (std::vector<SceneObject*>{&b, &c, &a}));
    auto& other = scene().createObject("Other");
    other.setLocalPosition({10, 0, 0});
    b.setLocalPosition({1, 2, 0});
    b.setParent(&other);
    EXPECT_EQ(b.parent(), &other);
    EXPECT_EQ(b.position(), (Vec3{1, 2, 0}));
    // Reparenting keeps the world position: x is 1 in the world and Other stands at 10, so the
    // local x becomes 1 - 10 = -9.
    EXPECT_EQ(b.localPosition(), (Vec3{-9, 2, 0}));
    EXPECT_EQ(row.childCount(), 2U);
}

TEST_F(LifecycleTest, ReactivationRunsEnableNotAwakeAgain) {
    auto& obj = scene().createObject("A");
    obj.addComponent<Recorder>("a");
    obj.setActive(false);
    obj.setActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:awake", "a:enable", "a:disable", "a:enable"}));
}

} // namespace
} // namespace lumora
