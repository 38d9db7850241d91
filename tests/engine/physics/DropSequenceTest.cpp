/*
 * Plays whole drags of a letter over two cards and checks when a contact end counts as a drop. The
 * probe moves the letter directly, and physics notices the new place only at the next step(),
 * which then calls the probe back. Releasing jumps the letter home, so the end of the contact
 * arrives after the drag is over, and that is what tells a drop from passing by.
 */
#include "PhysicsFixture.h"
#include "engine/physics/BoxCollider2D.h"

namespace lumora::testing {
namespace {

// Moves its object the way the drag games' drag code does: by pointer steps while dragging, back
// to where the drag began at release. A contact end with a "Colisor" while not dragging is a drop.
class DragProbe : public Component {
public:
    explicit DragProbe(std::vector<std::string>& log) : log_(log) {}

    // Must come before the first dragBy(), since release() returns to whatever was stored here.
    void beginDrag() { home_ = object().position(); }
    void dragBy(Vec2 delta) {
        dragging_ = true;
        object().setPosition(object().position() + Vec3(delta));
    }
    // Both changes happen before the next step, so the end caused by the jump home finds dragging_
    // already false.
    void release() {
        dragging_ = false;
        object().setPosition(home_);
    }

    void onContactBegin(const Contact& contact) override { log_.push_back("begin " + contact.other->name()); }
    void onContactEnd(const Contact& contact) override {
        if (dragging_) {
            log_.push_back("passed " + contact.other->name());
        } else if (contact.otherTag == "Colisor") {
            log_.push_back("dropped on " + contact.other->name());
        }
    }

private:
    std::vector<std::string>& log_;
    Vec3 home_;
    bool dragging_ = false;
};

class DropSequenceTest : public PhysicsFixture {
protected:
    DropSequenceTest() {
        canvas.ensureUiRect();
        canvas.setRectSize({1000, 800});
        card("Card1", {300, 100});
        card("Card2", {600, 100});
        letter.ensureUiRect();
        // Half of 80 plus half of 100 is 90: the letter touches a card only when they are less
        // than 90 apart on both axes.
        letter.setRectSize({80, 80});
        letter.setPosition({300, 400, 0});
        letter.addComponent<BoxCollider2D>();
        step();
    }

    void card(const std::string& name, Vec2 at) {
        SceneObject& o = scene().createObject(name, &canvas);
        o.setTag("Colisor");
        o.ensureUiRect();
        o.setRectSize({100, 100});
        o.setPosition(Vec3(at));
        o.addComponent<BoxCollider2D>();
    }

    // The order of these members matters: letter needs canvas as its parent, and drag is added to
    // letter.
    SceneObject& canvas = scene().createObject("Canvas");
    SceneObject& letter = scene().createObject("Letter", &canvas);
    DragProbe& drag = *letter.addComponent<DragProbe>(log);
};

TEST_F(DropSequenceTest, ReleaseOverATargetDropsAtTheNextStep) {
    drag.beginDrag();
    // This leaves the letter at y = 250, still 150 from the card; the second move puts it right on
    // top.
    drag.dragBy({0, -150});
    EXPECT_EQ(step(), Lines{});
    drag.dragBy({0, -150});
    EXPECT_EQ(step(), Lines{"begin Card1"});
    drag.release();
    EXPECT_EQ(step(), Lines{"dropped on Card1"});
    EXPECT_EQ(letter.position(), (Vec3{300, 400, 0}));
    EXPECT_EQ(step(), Lines{});
}

TEST_F(DropSequenceTest, PassingOverATargetIsNoDrop) {
    drag.beginDrag();
    drag.dragBy({0, -300});
    EXPECT_EQ(step(), Lines{"begin Card1"});
    // At x = 450 the letter is 150 from either card, so it leaves the first without reaching the
    // second.
    drag.dragBy({150, 0});
    EXPECT_EQ(step(), Lines{"passed Card1"});
    drag.dragBy({150, 0});
    EXPECT_EQ(step(), Lines{"begin Card2"});
    drag.release();
    EXPECT_EQ(step(), Lines{"dropped on Card2"});
}

TEST_F(DropSequenceTest, ReleaseAwayFromEveryTargetReportsNothing) {
    drag.beginDrag();
    drag.dragBy({150, -150});
    EXPECT_EQ(step(), Lines{});
    drag.release();
    EXPECT_EQ(step(), Lines{});
    EXPECT_EQ(letter.position(), (Vec3{300, 400, 0}));
}

TEST_F(DropSequenceTest, ATargetSwitchedOffTakesNoFurtherDrop) {
    scene().find("Card1")->getComponent<BoxCollider2D>()->setEnabled(false);
    drag.beginDrag();
    drag.dragBy({0, -300});
    EXPECT_EQ(step(), Lines{});
    drag.release();
    EXPECT_EQ(step(), Lines{});
}

} // namespace
} // namespace lumora::testing
