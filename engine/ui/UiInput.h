#pragma once

#include "engine/core/Engine.h"
#include "engine/core/InputQueue.h"
#include "engine/ui/UiTree.h"

#include <functional>
#include <vector>

namespace lumora {

class TextInput;

// Turns the frame's pointer samples into presses, releases, taps and drags on scene objects,
// and the frame's keys into typing in the focused text field (Tab, and Enter, move to its next
// field), or, with no field focused, into a press of the screen's key button for Back or Enter
// (see KeyButton). Runs as the pointer dispatch stage.
//
// A press hits the topmost raycast-target graphic (a full-screen overlay swallows it) and goes
// to the nearest object, from the hit one up, whose components handle pointers; a drag goes to
// the nearest one whose components handle drags, once the pointer has moved more than
// dragThreshold. A tap is a press and release on the same target without a drag. While the
// scene's input event system is off, widgets take nothing. A press that hits no widget is offered
// to pick3D. Every sample, pressed or hovering, also updates which objects the pointer is over:
// the hit widget and its ancestors; those it leaves get onPointerLeave, then those it enters
// onPointerEnter.
class UiInput {
public:
    explicit UiInput(Engine& engine);

    void dispatch();

    // Fills in the object under a screen point in the 3D world (the physics module's ray cast).
    std::function<SceneObject*(Vec2)> pick3D;
    float dragThreshold = 5;

    // The object of the topmost widget under the point as the UI stands now, or nullptr.
    SceneObject* hitTest(Vec2 point);
    bool widgetsTakeInput() const;

    void focus(TextInput* field);
    TextInput* focused() const;
    // True while a text field is focused (the desktop runner turns on text input for it).
    bool wantsText() const { return focused() != nullptr; }

    // The pointer samples dispatched this frame, for code that follows the raw pointer.
    const std::vector<PointerSample>& frameSamples() const { return samples_; }
    // Where the first pointer was last seen, pressed or hovering (the origin before any sample).
    Vec2 pointerPosition() const { return pointerPosition_; }

private:
    struct Press {
        int pointerId = 0;
        bool widget = false;            // pressed on the UI rather than the 3D world
        Handle<SceneObject> hit;        // what the pointer came down on
        Handle<SceneObject> receiver;   // takes press, release and tap
        Handle<SceneObject> dragTarget; // takes the drag, if one starts
        Vec2 pressPosition;
        Vec2 lastPosition;
        bool dragging = false;
    };

    void hover(const PointerSample& sample);
    void down(const PointerSample& sample);
    void move(const PointerSample& sample, Press& press);
    void up(const PointerSample& sample, Press& press);
    void cancelWidgetPresses();
    void dispatchKeys();
    void pressKeyButton(KeyInput::Kind key);
    // The pointer receiver for a hit: the hit object or its nearest ancestor that handles pointers.
    static SceneObject* receiverFor(SceneObject* hit);
    static SceneObject* dragTargetFor(SceneObject* hit);
    PointerEvent eventFor(const Press& press, Vec2 position, Vec2 delta) const;
    void send(SceneObject* target, void (Component::*hook)(const PointerEvent&), const PointerEvent& event);
    Press* findPress(int pointerId);

    Engine& engine_;
    UiTree tree_;
    bool treeFresh_ = false;
    std::vector<Press> presses_;
    std::vector<Handle<SceneObject>> hovered_; // the hit widget, then its ancestors
    std::vector<Handle<SceneObject>> hoverScratch_;
    Vec2 pointerPosition_;
    std::vector<PointerSample> samples_;
    Handle<Component> focused_;
};

} // namespace lumora
