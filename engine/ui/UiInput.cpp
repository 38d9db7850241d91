/*
 * Delivers the frame's pointer samples and keys to scene objects through component hooks.
 * dispatch() refreshes the UI tree, cancels widget presses if widgets have stopped taking input,
 * runs the samples through hover and press handling in order, and then handles the keys. Each
 * pointer that is down has a Press, which fixes its receiver and drag target until release.
 * Objects are remembered as handles because handlers may destroy them. Code that may have changed
 * the scene clears treeFresh_, and the next hitTest() rebuilds the tree.
 */
#include "engine/ui/UiInput.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputEventSystem.h"
#include "engine/ui/KeyButton.h"
#include "engine/ui/TextInput.h"

#include <algorithm>

namespace lumora {

UiInput::UiInput(Engine& engine) : engine_(engine) {}

bool UiInput::widgetsTakeInput() const {
    // A scene without any event system takes input; where there are some, one that is active and
    // enabled is enough.
    const auto systems = engine_.activeScene().findComponents<InputEventSystem>(true);
    return systems.empty() || std::any_of(systems.begin(), systems.end(),
                                          [](const InputEventSystem* s) { return s->isActiveAndEnabled(); });
}

SceneObject* UiInput::hitTest(Vec2 point) {
    // Rebuilding also fits the canvases and runs the layouts, so it is done only when something
    // may have changed since the last build.
    if (!treeFresh_) {
        tree_.build(engine_.activeScene(), engine_.screen());
        treeFresh_ = true;
    }
    return tree_.hitTest(point);
}

void UiInput::focus(TextInput* field) {
    TextInput* before = focused();
    if (before == field) {
        return;
    }
    // Stored before the callbacks run, so a handler that calls focused() already sees the new
    // state. The old field hears of its loss before the new one hears of its gain.
    focused_ = field != nullptr ? field->handle() : Handle<Component>();
    if (before != nullptr) {
        before->focusChanged(false);
    }
    if (field != nullptr) {
        field->focusChanged(true);
    }
}

TextInput* UiInput::focused() const {
    // A field that is gone or switched off counts as unfocused. The handle itself is kept, so a
    // field that is only switched off is focused again once it is back on.
    auto* field = dynamic_cast<TextInput*>(focused_.get());
    return field != nullptr && field->isActiveAndEnabled() ? field : nullptr;
}

void UiInput::dispatch() {
    samples_ = engine_.input().takePointers();
    // Canvases and layouts are brought up to date every frame, pointer or not.
    treeFresh_ = false;
    // Called for the rebuild alone; the result is dropped.
    hitTest({});
    // Only a press under way can be cut off; with none, the scene needs no search this frame.
    if (!presses_.empty() && !widgetsTakeInput()) {
        cancelWidgetPresses();
    }
    for (const PointerSample& sample : samples_) {
        // Hover comes first, so an object learns that the pointer is over it before it learns of a
        // press.
        hover(sample);
        if (sample.phase == PointerSample::Phase::Down) {
            down(sample);
        } else if (Press* press = findPress(sample.pointerId)) {
            // Samples of a pointer without a press end at hover. With one, any phase other than
            // Down and Move releases it.
            if (sample.phase == PointerSample::Phase::Move) {
                move(sample, *press);
            } else {
                up(sample, *press);
            }
        }
    }
    dispatchKeys();
}

UiInput::Press* UiInput::findPress(int pointerId) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == pointerId; });
    // The pointer is good only until presses_ next grows or shrinks.
    return it == presses_.end() ? nullptr : &*it;
}

void UiInput::hover(const PointerSample& sample) {
    if (sample.pointerId != 0) {
        return; // one pointer hovers: the mouse, or the first touch
    }
    pointerPosition_ = sample.position;
    hoverScratch_.clear();
    // With widgets off nothing is hit, so the chain is empty and the objects hovered so far are
    // left.
    SceneObject* hit = widgetsTakeInput() ? hitTest(sample.position) : nullptr;
    for (SceneObject* o = hit; o != nullptr; o = o->parent()) {
        hoverScratch_.push_back(o->handle());
    }
    if (hoverScratch_ == hovered_) {
        return;
    }
    PointerEvent event;
    event.position = sample.position;
    event.target = hit;
    auto contains = [](const std::vector<Handle<SceneObject>>& list, const Handle<SceneObject>& h) {
        return std::find(list.begin(), list.end(), h) != list.end();
    };
    // Only the difference between the chains is reported. Going from button, panel, canvas to
    // panel, canvas sends one leave to the button and nothing to the others. Leaves run from the
    // innermost object outward, enters from the outermost inward.
    const std::vector<Handle<SceneObject>> before = std::exchange(hovered_, hoverScratch_);
    for (const auto& left : before) {
        if (!contains(hovered_, left)) {
            send(left.get(), &Component::onPointerLeave, event);
        }
    }
    for (auto it = hovered_.rbegin(); it != hovered_.rend(); ++it) {
        if (!contains(before, *it)) {
            send(it->get(), &Component::onPointerEnter, event);
        }
    }
}

void UiInput::down(const PointerSample& sample) {
    // A second Down for a pointer already pressed is dropped too. The later moves and release of
    // an ignored pointer find no press, so they do nothing beyond hovering.
    if (findPress(sample.pointerId) != nullptr || (!engine_.input().multiTouch && !presses_.empty())) {
        return; // only the first pointer counts without multi-touch
    }
    Press press;
    press.pointerId = sample.pointerId;
    press.pressPosition = press.lastPosition = sample.position;
    SceneObject* hit = widgetsTakeInput() ? hitTest(sample.position) : nullptr;
    if (hit != nullptr) {
        press.widget = true;
        // The receiver may be null although a widget was hit. The press is still recorded as a
        // widget's, and the 3D world is not asked.
        press.receiver = receiverFor(hit) != nullptr ? receiverFor(hit)->handle() : Handle<SceneObject>();
        press.dragTarget = dragTargetFor(hit) != nullptr ? dragTargetFor(hit)->handle() : Handle<SceneObject>();
    } else if (pick3D) {
        hit = pick3D(sample.position);
        press.receiver = hit != nullptr ? hit->handle() : Handle<SceneObject>();
    }
    press.hit = hit != nullptr ? hit->handle() : Handle<SceneObject>();
    // Pressing anything but the focused field ends typing. This happens before onPointerDown, so
    // focus taken by that handler is not lost again.
    if (TextInput* field = focused(); field != nullptr && press.receiver.get() != &field->object()) {
        focus(nullptr);
    }
    presses_.push_back(press);
    send(press.receiver.get(), &Component::onPointerDown, eventFor(press, sample.position, {}));
}

void UiInput::move(const PointerSample& sample, Press& press) {
    if (!press.dragging) {
        // The threshold itself still counts as a tap: at 5, a movement of (3, 4) has length 5 and
        // starts no drag.
        if (press.dragTarget.get() == nullptr || (sample.position - press.pressPosition).length() <= dragThreshold) {
            return;
        }
        press.dragging = true;
        // The drag begins at the press position, and the step sent right after carries the
        // movement up to now. Pressed at (10, 10) and now at (18, 10), the first step's delta is
        // (8, 0).
        send(press.dragTarget.get(), &Component::onDragBegin, eventFor(press, press.pressPosition, {}));
    }
    // Steps add up to the whole movement since the press, so a dragged object stays under the pointer.
    const Vec2 delta = sample.position - press.lastPosition;
    press.lastPosition = sample.position;
    send(press.dragTarget.get(), &Component::onDragStep, eventFor(press, sample.position, delta));
}

void UiInput::up(const PointerSample& sample, Press& press) {
    // Copied because erasing the entry invalidates `press`. The press is off the list before any
    // handler runs.
    const Press ended = press;
    std::erase_if(presses_, [&](const Press& p) { return p.pointerId == ended.pointerId; });
    const PointerEvent event = eventFor(ended, sample.position, {});
    if (ended.dragging) {
        send(ended.dragTarget.get(), &Component::onDragEnd, event);
    }
    SceneObject* receiver = ended.receiver.get();
    send(receiver, &Component::onPointerUp, event);
    if (ended.dragging || receiver == nullptr) {
        return;
    }
    treeFresh_ = false; // the release handlers may have changed the screen
    SceneObject* releasedOn = nullptr;
    if (ended.widget) {
        releasedOn = widgetsTakeInput() ? receiverFor(hitTest(sample.position)) : nullptr;
    } else if (pick3D) {
        releasedOn = pick3D(sample.position);
    }
    // Receivers are compared, not the graphics hit, so pressing a button's label and releasing on
    // its icon is still a tap.
    if (releasedOn == receiver) {
        send(receiver, &Component::onPointerTap, event);
    }
}

void UiInput::cancelWidgetPresses() {
    // Switching the event system off ends drags and presses, without a tap.
    std::vector<Press> cancelled;
    // Taken off the list before any handler is called. Presses on the 3D world stay and go on as
    // usual.
    std::erase_if(presses_, [&](const Press& p) {
        if (p.widget) {
            cancelled.push_back(p);
        }
        return p.widget;
    });
    for (const Press& p : cancelled) {
        // For a press that never became a drag, the last position is still where it began.
        PointerEvent event = eventFor(p, p.lastPosition, {});
        event.cancelled = true;
        if (p.dragging) {
            send(p.dragTarget.get(), &Component::onDragEnd, event);
        }
        send(p.receiver.get(), &Component::onPointerUp, event);
    }
}

void UiInput::dispatchKeys() {
    auto keys = engine_.input().takeKeys();
    // The keys are taken even with widgets off, so they are dropped rather than kept for later.
    // The check is repeated per key because handling one key may switch widgets off.
    for (const KeyInput& key : keys) {
        if (!widgetsTakeInput()) {
            continue;
        }
        TextInput* field = focused();
        // Back both ends typing and presses the screen's Back button. Tab or Enter moves to a
        // usable next field without being typed. Without such a field the key goes to the current
        // one, and Enter then ends the typing.
        if (key.kind == KeyInput::Kind::Back) {
            focus(nullptr);
            pressKeyButton(key.kind);
        } else if (field == nullptr) {
            if (key.kind == KeyInput::Kind::Enter) {
                pressKeyButton(key.kind);
            }
        } else if (TextInput* next = field->nextField.get();
                   next != nullptr && next->isActiveAndEnabled() &&
                   (key.kind == KeyInput::Kind::Tab || key.kind == KeyInput::Kind::Enter)) {
            focus(next);
        } else {
            field->applyKey(key);
            if (key.kind == KeyInput::Kind::Enter) {
                focus(nullptr);
            }
        }
    }
}

void UiInput::pressKeyButton(KeyInput::Kind key) {
    treeFresh_ = false; // an earlier key may have changed the screen
    hitTest({});
    // Topmost first: the last graphic drawn whose object has a key button for this key.
    for (auto it = tree_.items().rbegin(); it != tree_.items().rend(); ++it) {
        SceneObject& object = it->graphic->object();
        const auto* binding = object.getComponent<KeyButton>();
        auto* button = object.getComponent<Button>();
        if (binding == nullptr || button == nullptr || !binding->answers(key) || !binding->isActiveAndEnabled() ||
            !button->interactable()) {
            continue;
        }
        // Off screen, or covered by something else (a box, an overlay): not the screen's answer.
        const auto corners = object.worldCorners();
        // The midpoint of two opposite corners is the centre even when the object is rotated.
        const Vec2 centre = ((corners[0] + corners[2]) * 0.5F).xy();
        const Screen& screen = engine_.screen();
        if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(screen.width) ||
            centre.y > static_cast<float>(screen.height) || receiverFor(hitTest(centre)) != &object) {
            continue;
        }
        button->click();
        // The click may have changed anything, so the tree is stale and the walk must stop here.
        // One key presses at most one button.
        treeFresh_ = false;
        return;
    }
}

SceneObject* UiInput::receiverFor(SceneObject* hit) {
    for (SceneObject* o = hit; o != nullptr; o = o->parent()) {
        const auto& cs = o->components();
        if (std::any_of(cs.begin(), cs.end(), [](const auto& c) { return c->enabled() && c->handlesPointer(); })) {
            return o;
        }
    }
    return nullptr;
}

SceneObject* UiInput::dragTargetFor(SceneObject* hit) {
    for (SceneObject* o = hit; o != nullptr; o = o->parent()) {
        const auto& cs = o->components();
        if (std::any_of(cs.begin(), cs.end(), [](const auto& c) { return c->enabled() && c->handlesDrag(); })) {
            return o;
        }
    }
    return nullptr;
}

PointerEvent UiInput::eventFor(const Press& press, Vec2 position, Vec2 delta) const {
    PointerEvent e;
    e.pointerId = press.pointerId;
    e.position = position;
    e.delta = delta;
    e.pressPosition = press.pressPosition;
    // The target is the object that was hit, even when the event goes to one of its ancestors.
    e.target = press.hit.get();
    return e;
}

void UiInput::send(SceneObject* target, void (Component::*hook)(const PointerEvent&), const PointerEvent& event) {
    if (target == nullptr) {
        return;
    }
    // Handlers may add, remove or destroy components and objects: hold handles, not pointers.
    std::vector<Handle<Component>> receivers;
    for (const auto& c : target->components()) {
        receivers.push_back(c->handle());
    }
    for (const auto& h : receivers) {
        // Checked just before each call, since an earlier receiver may have destroyed or disabled
        // this one.
        if (Component* c = h.get(); c != nullptr && c->isActiveAndEnabled()) {
            (c->*hook)(event);
        }
    }
    treeFresh_ = false;
}

} // namespace lumora
