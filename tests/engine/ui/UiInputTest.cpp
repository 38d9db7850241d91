/*
 * Pointer samples go in and the tests check which objects hear about them: taps, drags, hovering,
 * scrolling and the fallback to 3D picking. Most tests place boxes around the centre of a
 * 1920x1080 screen, queue samples, run frames and compare the logged events or the resulting
 * positions. Expected event lists are complete, so an extra, missing or reordered event fails the
 * test. Where a frame runs between two samples, the test needs the state in between.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputEventSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/WorldBounds.h"

namespace lumora::testing {
namespace {

// Moves its object by each drag step's movement, as the games' draggables do.
class FollowDrag : public Component {
public:
    bool handlesDrag() const override { return true; }
    // The delta is added to the world position as it is, so it has to arrive in world units
    // whatever the canvas scale.
    void onDragStep(const PointerEvent& e) override { object().setPosition(object().position() + Vec3{e.delta.x, e.delta.y, 0}); }
};

class UiInputTest : public UiFixture {
protected:
    // A button at the screen's centre counting its clicks.
    Button& countingButton(int& clicks) {
        // The listener holds a reference to the caller's counter, so the counter must live as long
        // as the button can still be clicked.
        Image& image = imageBox("Button", {0, 0}, {200, 100});
        auto* button = image.object().addComponent<Button>();
        button->onClick.addListener([&clicks] { ++clicks; });
        return *button;
    }
    // The middle of the fixture's screen in pixels, where a box with offset {0, 0} has its centre.
    const Vec2 centre{960, 540};
};

// One row of the table below: what is placed around the button, and how many clicks a single tap
// must then produce.
struct BlockCase {
    const char* name;
    bool overlay;
    bool overlayRaycast;
    bool eventSystemActive;
    int clicks;
};

TEST_F(UiInputTest, OverlaysAndTheEventSystemDecideWhetherAButtonTakesTaps) {
    const std::vector<BlockCase> cases{
        {"open", false, false, true, 1},
        {"overlay swallows", true, true, true, 0},
        {"overlay without raycast", true, false, true, 1},
        {"event system off", false, false, false, 0},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        Button& button = countingButton(clicks);
        SceneObject& system = scene().createObject("EvntSystem");
        system.addComponent<InputEventSystem>();
        system.setActive(c.eventSystemActive);
        if (c.overlay) {
            // Covers the full screen and is created after the button under the same parent, so it
            // lies on top of it. With raycastTarget off the tap has to pass through to the button.
            SceneObject& overlay = box("ImgBloqueio", {0, 0}, {1920, 1080});
            overlay.addComponent<Image>()->raycastTarget = c.overlayRaycast;
        }
        tap(centre);
        EXPECT_EQ(clicks, c.clicks);
        // The objects of a case are removed and a frame is run before the next case creates others
        // with the same names. The button also has to go because its listener refers to this
        // iteration's counter.
        button.object().destroy();
        system.destroy();
        // Just two of the cases create an overlay, hence the lookup.
        if (SceneObject* overlay = scene().find("ImgBloqueio")) {
            overlay->destroy();
        }
        engine.runFrame();
    }
}

TEST_F(UiInputTest, PressGoesToTheTopmostTargetAndBubblesToItsHandler) {
    Image& back = imageBox("Back", {0, 0}, {400, 400});
    auto* backLog = back.object().addComponent<PointerLog>(false);
    SceneObject& front = box("Front", {0, 0}, {100, 100});
    // Front has no Image of its own; the press at the centre lands on its Label child.
    auto* frontLog = front.addComponent<PointerLog>(false);
    imageBox("Label", {0, 0}, {50, 50}, &front); // no handler: bubbles up to Front
    tap(centre);
    EXPECT_EQ(frontLog->events, (std::vector<std::string>{"down", "up", "tap"}));
    EXPECT_TRUE(backLog->events.empty());
    // At 150 to the right the point is outside Front, which reaches 50, but still inside Back,
    // which reaches 200. At 400 it is outside both.
    tap(centre + Vec2{150, 0});
    EXPECT_EQ(backLog->events, (std::vector<std::string>{"down", "up", "tap"}));
    EXPECT_EQ(input().hitTest(centre + Vec2{400, 0}), nullptr);
}

TEST_F(UiInputTest, PanelScaledToNothingTakesNoPresses) {
    Image& back = imageBox("Back", {0, 0}, {800, 800});
    auto* backLog = back.object().addComponent<PointerLog>(false);
    SceneObject& panel = box("Panel", {0, 0}, {600, 600});
    // A zero scale has no inverse, so a screen point has no counterpart inside the panel. The tap
    // at 200 to the right would lie within the unscaled panel, and Back must still receive it.
    panel.setLocalScale({0, 0, 0});
    Image& button = imageBox("Button", {0, 0}, {100, 100}, &panel);
    auto* buttonLog = button.object().addComponent<PointerLog>(false);
    tap(centre + Vec2{200, 0});
    EXPECT_TRUE(buttonLog->events.empty());
    EXPECT_EQ(backLog->events, (std::vector<std::string>{"down", "up", "tap"}));
}

// A movement of 3 pixels still counts as a tap, one of 20 starts a drag. After a drag the end
// event comes before up, and no tap follows.
TEST_F(UiInputTest, SmallMovementIsATapLargerOneIsADrag) {
    Image& image = imageBox("Piece", {0, 0}, {100, 100});
    auto* log = image.object().addComponent<PointerLog>();
    press(centre);
    moveTo(centre + Vec2{3, 0});
    release(centre + Vec2{3, 0});
    engine.runFrame();
    EXPECT_EQ(log->events, (std::vector<std::string>{"down", "up", "tap"}));

    // Cleared so that the second gesture is compared on its own.
    log->events.clear();
    press(centre);
    moveTo(centre + Vec2{20, 0});
    engine.runFrame();
    moveTo(centre + Vec2{30, 10});
    release(centre + Vec2{30, 10});
    engine.runFrame();
    EXPECT_EQ(log->events, (std::vector<std::string>{"down", "begin", "step", "step", "end", "up"}));
    // The steps add up to the whole way from the press: (20, 0) and then (10, 10). The distance
    // covered before the drag began is therefore not lost.
    EXPECT_EQ(log->totalDelta, (Vec2{30, 10}));
}

TEST_F(UiInputTest, DragMovesTheObjectByThePointerMovementOnAScaledCanvas) {
    engine.screen().width = 2400;
    engine.screen().height = 1080;
    // With 0 the width alone decides the scale: 2400 / 1920 = 1.25.
    canvasObject->addComponent<CanvasScaler>()->matchWidthOrHeight = 0; // scale 1.25
    Image& image = imageBox("Piece", {0, 0}, {100, 100});
    image.object().addComponent<FollowDrag>();
    // A frame runs before the start position is read, so the new screen size and scaler are
    // already in effect.
    engine.runFrame();
    const Vec3 start = image.object().position();
    const Vec2 from{1200, 540};
    press(from);
    // The offsets are measured from the press, not from each other, so the path ends at (-3, 90).
    // The object must move by just that much; deltas divided by the scale would give -2.4 instead
    // of -3.
    for (const Vec2 step : {Vec2{7, 0}, Vec2{40, -12}, Vec2{-3, 90}}) {
        moveTo(from + step);
        engine.runFrame();
    }
    release(from + Vec2{-3, 90});
    engine.runFrame();
    const Vec3 moved = image.object().position() - start;
    EXPECT_NEAR(moved.x, -3, 1e-3);
    EXPECT_NEAR(moved.y, 90, 1e-3);
    EXPECT_NEAR(worldBounds(image.object()).center().x, 1197, 1e-3);
}

// The second pointer goes down and up while the first is still held, and must leave no trace in
// the log.
TEST_F(UiInputTest, OnlyTheFirstPointerCountsWithoutMultiTouch) {
    Image& image = imageBox("Piece", {0, 0}, {100, 100});
    auto* log = image.object().addComponent<PointerLog>(false);
    press(centre, 0);
    press(centre, 1);
    release(centre, 1);
    release(centre, 0);
    engine.runFrame();
    EXPECT_EQ(log->events, (std::vector<std::string>{"down", "up", "tap"}));
}

TEST_F(UiInputTest, SwitchingTheEventSystemOffEndsADragWithoutATap) {
    Image& image = imageBox("Piece", {0, 0}, {100, 100});
    auto* log = image.object().addComponent<PointerLog>();
    SceneObject& system = scene().createObject("EvntSystem");
    system.addComponent<InputEventSystem>();
    press(centre);
    moveTo(centre + Vec2{20, 0});
    engine.runFrame();
    // The release is queued after the switch but before the next frame. The drag must still be
    // closed with end and up, so the dragged object is not left waiting.
    system.setActive(false);
    release(centre + Vec2{20, 0});
    engine.runFrame();
    EXPECT_EQ(log->events, (std::vector<std::string>{"down", "begin", "step", "end", "up"}));
}

TEST_F(UiInputTest, PressesThatMissTheUiGoTo3D) {
    SceneObject& cube = scene().createObject("Cube");
    auto* log = cube.addComponent<PointerLog>(false);
    imageBox("Panel", {-800, 0}, {100, 100});
    int picks = 0;
    // Asked when the UI has no target at the point. It holds references to locals of this test, so
    // no frame may run after the test body ends.
    input().pick3D = [&](Vec2 p) -> SceneObject* {
        ++picks;
        // The tap at the centre has x 960 and picks the cube. The panel's centre is at x 960 - 800
        // = 160, where the second tap goes.
        return p.x > 500 ? &cube : nullptr;
    };
    tap(centre);
    EXPECT_EQ(log->events, (std::vector<std::string>{"down", "up", "tap"}));
    tap({160, 540}); // on the panel: the UI takes it
    EXPECT_EQ(picks, 2); // press and release of the first tap only
}

TEST_F(UiInputTest, ButtonTintsWhilePressedAndIgnoresTapsWhenNotInteractable) {
    int clicks = 0;
    Button& button = countingButton(clicks);
    auto* image = button.getComponent<Image>();
    press(centre);
    // A frame between press and release is needed for the pressed tint to be observable; tap()
    // would run both in one.
    engine.runFrame();
    EXPECT_EQ(image->drawColor(), button.pressedColor);
    release(centre);
    engine.runFrame();
    EXPECT_EQ(image->drawColor(), Color::white());
    EXPECT_EQ(clicks, 1);

    button.setInteractable(false);
    tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->drawColor(), button.disabledColor);
}

TEST_F(UiInputTest, ScrollViewDragsContentInsideItsViewportAndClampsIt) {
    SceneObject& view = box("Scroll", {0, 0}, {200, 200});
    view.addComponent<Image>();
    auto* scroll = view.addComponent<ScrollView>();
    // With vertical scrolling off, the 40 pixels of upward movement in the first drag must leave y
    // at 540.
    scroll->vertical = false;
    SceneObject& content = box("Content", {0, 0}, {600, 200}, &view);
    scroll->content = content.handle();
    // Its left edge is 200 from the centre, while the viewport ends at 100.
    Image& inside = imageBox("Cell", {250, 0}, {100, 100}, &content); // starts outside the viewport
    inside.object().addComponent<PointerLog>(false);

    EXPECT_EQ(input().hitTest(centre + Vec2{250, 0}), nullptr); // clipped away
    press(centre);
    moveTo(centre + Vec2{-150, 40});
    release(centre + Vec2{-150, 40});
    engine.runFrame();
    EXPECT_EQ(content.position().x - 960, -150);
    EXPECT_EQ(content.position().y, 540);

    press(centre);
    // The content is 400 wider than the view, so it can move 200 either way. It already stands at
    // -150, and another -900 stops at -200, where its right edge is 960 - 200 + 300 = 1060, the
    // same as the view's.
    moveTo(centre + Vec2{-900, 0});
    release(centre + Vec2{-900, 0});
    engine.runFrame();
    EXPECT_EQ(worldBounds(content).x + worldBounds(content).width, worldBounds(view).x + 200); // right edges meet
}

TEST_F(UiInputTest, PointerEventsReportEnterDownUpAndLeaveWhileHoveringAndPressing) {
    Image& area = imageBox("Area", {0, 0}, {400, 400});
    imageBox("Inside", {0, 0}, {100, 100}, &area.object()); // a child keeps the pointer over the area
    auto* events = area.object().addComponent<PointerEvents>();
    std::vector<std::string> seen;
    events->onEnter.addListener([&] { seen.emplace_back("enter"); });
    events->onDown.addListener([&] { seen.emplace_back("down"); });
    events->onUp.addListener([&] { seen.emplace_back("up"); });
    events->onLeave.addListener([&] { seen.emplace_back("leave"); });
    const Vec2 outside{100, 100};

    moveTo(outside); // hovering, no press
    engine.runFrame();
    moveTo(centre + Vec2{150, 0});
    // Both moves fall into one frame, and moving from the area onto its child must not report a
    // leave or a second enter.
    moveTo(centre); // onto the child: still over the area
    engine.runFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"enter"}));
    press(centre);
    // The area gets its leave while the button is held, and still gets the up, since the press
    // began there.
    moveTo(outside); // dragged off while pressed
    release(outside);
    engine.runFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "down", "leave", "up"}));
    EXPECT_EQ(input().pointerPosition(), outside);
    press(centre); // a touch comes over where it goes down
    engine.runFrame();
    EXPECT_EQ(seen.back(), "down");
    // The pointer was last seen outside, so the new press has to report enter first and down after
    // it.
    EXPECT_EQ(seen[seen.size() - 2], "enter");
}

} // namespace
} // namespace lumora::testing
