/*
 * Shared ground for UI tests that need no picture: an engine with the UI installed, helpers that
 * build boxes on a canvas, and helpers that feed pointer samples. Samples are queued on
 * engine.input() and take effect when a frame runs, so a test decides which of them fall into the
 * same frame. A PointerLog on an object then tells which events arrived there and in what order.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InstallUi.h"
#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace lumora {
// GoogleTest finds PrintTo through the argument's namespace, so these two must stay in lumora
// beside Vec2 and Color. In the testing namespace they would not be picked up for failure
// messages.
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Color& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")"; }
} // namespace lumora

namespace lumora::testing {

// Writes down the pointer events its object receives.
class PointerLog : public Component {
public:
    // With drags set to false the object still handles presses but answers no to handlesDrag.
    explicit PointerLog(bool drags = true) : drags_(drags) {}
    // Kept in order of arrival, so tests can compare the whole sequence at once.
    std::vector<std::string> events;
    Vec2 totalDelta;

    bool handlesPointer() const override { return true; }
    bool handlesDrag() const override { return drags_; }
    void onPointerDown(const PointerEvent&) override { events.emplace_back("down"); }
    void onPointerUp(const PointerEvent&) override { events.emplace_back("up"); }
    void onPointerTap(const PointerEvent&) override { events.emplace_back("tap"); }
    void onDragBegin(const PointerEvent&) override { events.emplace_back("begin"); }
    void onDragStep(const PointerEvent& e) override {
        events.emplace_back("step");
        // Only steps add to the sum; the begin event's movement is not counted.
        totalDelta += e.delta;
    }
    void onDragEnd(const PointerEvent&) override { events.emplace_back("end"); }

private:
    bool drags_;
};

// A headless engine with the UI installed and one canvas over a 1920x1080 screen.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        installUi(engine);
        canvasObject = &scene().createObject("Canvas");
        canvas = canvasObject->addComponent<Canvas>();
    }

    Scene& scene() { return engine.activeScene(); }
    UiInput& input() { return engine.service<UiInput>(); }

    // A UI object of `size` whose centre is at `centre` in canvas units from the canvas centre.
    SceneObject& box(const std::string& name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& o = scene().createObject(name, parent != nullptr ? parent : canvasObject);
        o.ensureUiRect();
        o.setAnchoredPosition(centre);
        o.setRectSize(size);
        return o;
    }
    // Gives the box an Image, so that it can be drawn and hit by a press.
    Image& imageBox(const std::string& name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
        return *box(name, centre, size, parent).addComponent<Image>();
    }

    // Queues a sample at screen point p without running a frame. The id tells pointers apart when
    // several are down.
    void press(Vec2 p, int id = 0) { engine.input().push(PointerSample{PointerSample::Phase::Down, id, p}); }
    void moveTo(Vec2 p, int id = 0) { engine.input().push(PointerSample{PointerSample::Phase::Move, id, p}); }
    void release(Vec2 p, int id = 0) { engine.input().push(PointerSample{PointerSample::Phase::Up, id, p}); }
    // Press and release are handled within the same frame, so state that exists only while pressed
    // cannot be seen with this helper.
    void tap(Vec2 p) {
        press(p);
        release(p);
        engine.runFrame();
    }

    Engine engine;
    // Plain pointers to objects made through the scene; the fixture never deletes them.
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

} // namespace lumora::testing
