/*
 * Drives a draggable letter with simulated pointer input and checks where it goes, when a drop
 * counts and which target it names. The fixture builds a row with the letter and a card; each test
 * then sets flags on the letter's ArrastarSoltar or moves it by pointer or code. A drop shows in
 * two places: the listener on EventoSoltar raises soltas, and the static
 * UteisDidaticos::ColisorAndObjeto names target and letter. That pair and
 * InfosDidaticos::BloqueiaDescida outlive a test, so the fixture clears them first.
 */
#include "app/lessons/games/ArrastarSoltar.h"

#include "app/lessons/UteisDidaticos.h"
#include "app/lessons/games/InfosDidaticos.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputEventSystem.h"
#include "engine/ui/InstallUi.h"

#include <functional>
#include <gtest/gtest.h>

namespace lumora::app {
namespace {

// A canvas over a 1920 x 1080 screen (screen and canvas units agree) with a card tagged
// "Colisor" to the right of a draggable letter, both with 2D boxes; pointer steps of 60 units.
class DragAndDrop : public ::testing::Test {
protected:
    DragAndDrop() {
        installUi(engine);
        installPhysics(engine);
        Scene& cena = engine.activeScene();
        SceneObject& canvas = cena.createObject("Canvas");
        canvas.addComponent<Canvas>();
        // Vizinha below is here for the test of bringing things to the front: without it linha
        // would be the canvas's only child, and so the last sibling at all times.
        linha = &box("Linha", {0, 0}, {1920, 1080}, canvas);
        box("Vizinha", {-800, 0}, {10, 10}, canvas);
        carta = &box("Carta", {300, 0}, {200, 250}, *linha);
        carta->setTag("Colisor");
        carta->addComponent<Image>();
        carta->addComponent<BoxCollider2D>();
        letra = &box("Letra", {-300, 0}, {150, 150}, *linha);
        box("Irma", {-600, 300}, {10, 10}, *linha);
        letra->addComponent<Image>();
        letra->addComponent<BoxCollider2D>();
        arrastar = letra->addComponent<ArrastarSoltar>();
        arrastar->EventoSoltar.addListener([this] { ++soltas; });
        UteisDidaticos::ColisorAndObjeto = {};
        InfosDidaticos::BloqueiaDescida = false;
        engine.runFrame();
        inicio = letra->position();
    }

    SceneObject& box(const std::string& name, Vec2 at, Vec2 size, SceneObject& parent) {
        SceneObject& o = engine.activeScene().createObject(name, &parent);
        o.ensureUiRect();
        o.setAnchoredPosition(at);
        o.setRectSize(size);
        return o;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame();
        }
    }
    // One sample per frame, so each Move reaches the letter as a step of its own; the XFixo case
    // counts on that.
    void push(PointerSample::Phase phase, Vec2 at) {
        engine.input().push(PointerSample{phase, 0, at});
        engine.runFrame();
    }
    // Presses at `from`, moves through `via` in steps of 60 units, then releases at the last point
    // (or stays pressed) and lets the physics see the result.
    void drag(Vec2 from, const std::vector<Vec2>& via, bool solta = true) {
        push(PointerSample::Phase::Down, from);
        Vec2 at = from;
        for (const Vec2 to : via) {
            // Steps are whole, so 60 is only a target: 600 units give 10 steps of 60, while 400
            // give 6 of about 66.7. Without the minimum of 1, a move shorter than 60 would send no
            // sample at all.
            const int steps = std::max(1, static_cast<int>((to - at).length() / 60));
            const Vec2 start = at;
            for (int i = 1; i <= steps; ++i) {
                // Computed from the start of the leg instead of added to the last point, so
                // rounding does not build up and the final step lands on `to`; the tests compare
                // positions exactly.
                at = start + (to - start) * (static_cast<float>(i) / static_cast<float>(steps));
                push(PointerSample::Phase::Move, at);
            }
            // Gives a contact at this waypoint time to begin before the next leg or the release.
            frames(3);
        }
        if (solta) {
            push(PointerSample::Phase::Up, at);
            frames(3);
        }
    }
    // All cases share one component, so without this a case would inherit the flags of the one
    // before.
    void resetFlags() {
        arrastar->somenteY = false;
        arrastar->XFixo = 0;
        arrastar->Volta.reset();
        arrastar->BloqueiaArrastar = false;
        arrastar->SegueCursor = false;
        arrastar->FicaPosicao = false;
        arrastar->GameDescer = false;
        arrastar->goPrincipal = false;
    }

    Engine engine;
    SceneObject* linha = nullptr;
    SceneObject* carta = nullptr;
    SceneObject* letra = nullptr;
    ArrastarSoltar* arrastar = nullptr;
    Vec3 inicio;
    int soltas = 0;
};

TEST_F(DragAndDrop, FlagsDecideHowTheObjectMovesAndWhereItEnds) {
    struct Case {
        std::string name;
        std::function<void(ArrastarSoltar&)> flags;
        Vec2 pointerTo;  // from the letter's centre
        Vec3 whileHeld;  // offset from the start while the pointer is down at pointerTo
        Vec3 afterwards; // offset from the start after the release
        // EventoSoltar calls expected; FicaPosicao has 0 although its letter is released on the
        // card.
        int drops;
    };
    const Vec2 toCard{600, 0};
    const std::vector<Case> cases{
        {"released on the card: back home, one drop",
         [](ArrastarSoltar&) {},
         toCard,
         {600, 0, 0},
         {0, 0, 0},
         1},
        {"released away from targets: back home",
         [](ArrastarSoltar&) {},
         {0, 400},
         {0, 400, 0},
         {0, 0, 0},
         0},
        {"somenteY keeps the column",
         [](ArrastarSoltar& a) { a.somenteY = true; },
         {600, 300},
         {0, 300, 0},
         {0, 0, 0},
         0},
        {"somenteY with XFixo steps sideways per step",
         [](ArrastarSoltar& a) {
             a.somenteY = true;
             // The 300 units up are 5 moves of 60 and each adds XFixo to x, so 5 x 2 gives the 10
             // expected while held.
             a.XFixo = 2;
         },
         {0, 300},
         {10, 300, 0},
         {0, 0, 0},
         0},
        {"FicaPosicao stays where dropped",
         [](ArrastarSoltar& a) { a.FicaPosicao = true; },
         toCard,
         {600, 0, 0},
         {600, 0, 0},
         0},
        {"BloqueiaArrastar does not move",
         [](ArrastarSoltar& a) { a.BloqueiaArrastar = true; },
         toCard,
         {0, 0, 0},
         {0, 0, 0},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A letter with FicaPosicao ends 600 units away. It is put back and given frames before
        // soltas is cleared, so a contact that ends through this move cannot count for the next
        // case.
        letra->setPosition(inicio);
        frames(3);
        resetFlags();
        c.flags(*arrastar);
        // The component has already been through a frame with its default flags, so its start is
        // run again under the flags of this case.
        arrastar->onStart();
        soltas = 0;
        UteisDidaticos::ColisorAndObjeto = {};
        const Vec2 from = inicio.xy();
        drag(from, {from + c.pointerTo}, false);
        EXPECT_EQ(letra->position() - inicio, c.whileHeld);
        // A case that expects no movement leaves open whether a drag is reported.
        EXPECT_TRUE(arrastar->arrastando() || c.whileHeld == Vec3{});
        push(PointerSample::Phase::Up, from + c.pointerTo);
        frames(3);
        EXPECT_EQ(letra->position() - inicio, c.afterwards);
        EXPECT_FALSE(arrastar->arrastando());
        EXPECT_EQ(soltas, c.drops);
        // After a drop, index 0 holds the target and index 1 the letter.
        if (c.drops > 0) {
            EXPECT_EQ(UteisDidaticos::ColisorAndObjeto[0].get(), carta);
            EXPECT_EQ(UteisDidaticos::ColisorAndObjeto[1].get(), letra);
        }
    }
}

TEST_F(DragAndDrop, ReturnEndsTheContactOnlyOnceTheFingerIsUp) {
    // Across the card and on to empty space: the contact that ends mid-drag is no drop.
    drag(inicio.xy(), {inicio.xy() + Vec2{600, 0}, inicio.xy() + Vec2{1000, 300}});
    EXPECT_EQ(soltas, 0);
    EXPECT_EQ(letra->position(), inicio);
    // Passing over a card leaves no target recorded either.
    EXPECT_FALSE(UteisDidaticos::ColisorAndObjeto[0]);
}

TEST_F(DragAndDrop, OneReleaseOverSeveralTargetsIsOneDropOnTheTargetItOverlapsMost) {
    // The card spans x 200..400; the letter, 150 wide, is released with its centre at `releaseX`.
    struct Case {
        std::string name;
        Vec2 otherAt;
        Vec2 otherSize;
        float releaseX;
        bool onCard;
    };
    // Widths along x: at 420 the letter spans 345..495 and covers 55 of the card and 35 of the
    // neighbour (460..660); at 445 it is 30 against 60. At 500 it spans 425..575, clear of the
    // card, with 95 on the neighbour (320..520). At 300 it covers 150 of the card and all 40 of
    // the small box, so lying wholly under the letter does not win.
    const std::vector<Case> cases{
        {"gap narrower than the letter, more over the card", {560, 0}, {200, 250}, 420, true},
        {"gap narrower than the letter, more over the neighbour", {560, 0}, {200, 250}, 445, false},
        {"neighbour overlapping the card, letter mostly on it", {420, 0}, {200, 250}, 500, false},
        {"small neighbour inside the card", {300, 0}, {40, 40}, 300, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& outra = box("Outra", c.otherAt, c.otherSize, *linha);
        outra.setTag("Colisor");
        outra.addComponent<BoxCollider2D>();
        frames(2);
        soltas = 0;
        UteisDidaticos::ColisorAndObjeto = {};
        // The letter starts at x -300 in the same row.
        drag(inicio.xy(), {inicio.xy() + Vec2{c.releaseX + 300, 0}});
        frames(5);
        EXPECT_EQ(soltas, 1);
        EXPECT_EQ(UteisDidaticos::ColisorAndObjeto[0].get(), c.onCard ? carta : &outra);
        EXPECT_EQ(letra->position(), inicio);
        // Removed, with frames to take effect, so the next case meets only the card and its own
        // neighbour.
        outra.destroy();
        frames(2);
    }
}

TEST_F(DragAndDrop, OnlyAReleaseMakesADrop) {
    // The other tests drag with no InputEventSystem in the scene; this one adds it so that input
    // can be switched off.
    SceneObject& entrada = engine.activeScene().createObject("EventSystem");
    entrada.addComponent<InputEventSystem>();
    frames(1);
    // Moved by code through the card and back, as falling pictures or a hidden room are.
    for (const float x : {0.0F, 300.0F, 600.0F}) {
        // The letter's centre goes to x -300, 0 and 300: twice clear of the card, then right on
        // it.
        letra->setPosition(inicio + Vec3{x, 0, 0});
        frames(3);
    }
    letra->setPosition(inicio);
    frames(3);
    EXPECT_EQ(soltas, 0);

    // Input switched off while the letter is held over the card: it goes home, no drop.
    drag(inicio.xy(), {inicio.xy() + Vec2{600, 0}}, false);
    // No Up sample is sent, so switching input off must end the drag by itself.
    entrada.setActive(false);
    frames(5);
    EXPECT_FALSE(arrastar->arrastando());
    EXPECT_EQ(letra->position(), inicio);
    EXPECT_EQ(soltas, 0);

    // A later release on the card is a drop again.
    entrada.setActive(true);
    frames(1);
    drag(inicio.xy(), {inicio.xy() + Vec2{600, 0}});
    EXPECT_EQ(soltas, 1);
}

TEST_F(DragAndDrop, CursorFollowingPutsTheObjectUnderThePointer) {
    arrastar->SegueCursor = true;
    // Grabbed off centre on purpose: from the centre, the expected position would be the same
    // whether or not the letter jumps under the pointer.
    const Vec2 grab = inicio.xy() + Vec2{40, 30};
    drag(grab, {grab + Vec2{0, 300}}, false);
    EXPECT_EQ(letra->position(), (Vec3{grab.x, grab.y + 300, 0}));
}

TEST_F(DragAndDrop, DragBeginBringsTheObjectAndOptionallyItsParentToTheFront) {
    for (const bool principal : {false, true}) {
        linha->setAsFirstSibling();
        letra->setAsFirstSibling();
        arrastar->goPrincipal = principal;
        // Movement is blocked, yet the reordering must still happen.
        arrastar->BloqueiaArrastar = true;
        drag(inicio.xy(), {inicio.xy() + Vec2{300, 0}});
        EXPECT_EQ(letra->siblingIndex(), letra->parent()->childCount() - 1);
        EXPECT_EQ(linha->siblingIndex() == linha->parent()->childCount() - 1, principal);
        EXPECT_EQ(letra->position(), inicio);
    }
}

TEST_F(DragAndDrop, FallingGameDragHoldsTheFallingPicturesStill) {
    arrastar->GameDescer = true;
    drag(inicio.xy(), {inicio.xy() + Vec2{0, 300}}, false);
    EXPECT_TRUE(InfosDidaticos::BloqueiaDescida);
    push(PointerSample::Phase::Up, inicio.xy() + Vec2{0, 300});
    // Cleared in the very frame of the release; no further frames are run.
    EXPECT_FALSE(InfosDidaticos::BloqueiaDescida);
}

TEST_F(DragAndDrop, SoundEventIsRaisedOnRequest) {
    int sons = 0;
    arrastar->EventoTocarSom.addListener([&sons] { ++sons; });
    arrastar->TocarSom();
    EXPECT_EQ(sons, 1);
}

} // namespace
} // namespace lumora::app
