/*
 * Checks the order in which frame names are sorted and how a component plays those frames on a
 * RawImage. The fixture leaves the player inactive with its settings filled in; a test activates
 * it, which loads the frames, and then calls Inicia unless the automatic start is set. From there
 * game time drives the run, and a listener collects the moment of each end in a list. Timings are
 * measured from the time at activation, with 0.1 s engine steps against 0.2 s per picture.
 */
#include "app/anim/AnimaCanvas.h"

#include "FrameFixture.h"
#include "app/anim/FrameOrder.h"
#include "engine/audio/AudioPlayer.h"

#include <string>
#include <vector>

namespace lumora::app::testing {
namespace {

TEST(FrameOrder, ReadsDigitRunsAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        bool before;
    };
    // Digit runs compare by value, so 2 comes before 10 and folder 9 before folder 10. A name that
    // is the beginning of another comes first, equal names are not before each other, and when the
    // values tie the one with the leading zero wins: "Voo_07" precedes "Voo_7", never both ways
    // round.
    const Case cases[] = {
        {"Voo_2", "Voo_10", true},
        {"Voo_10", "Voo_2", false},
        {"Voo_9", "Voo_9", false},
        {"1/1_11", "1/1_2", false},
        {"10/10_0", "9/9_0", false},
        {"Voo", "Voo_0", true},
        {"Voo_07", "Voo_7", true},
        {"Voo_7", "Voo_07", false},
        {"a2b10", "a2b9", false},
        {"A_1", "B_0", true},
        {"", "0", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameOrder::before(c.a, c.b), c.before) << c.a << " before " << c.b;
    }
    // Plain text order would put f_10 and f_11 ahead of f_2.
    std::vector<std::string> paths{"F/f_10", "F/f_1", "F/f_0", "F/f_2", "F/f_11"};
    FrameOrder::sort(paths);
    EXPECT_EQ(paths, (std::vector<std::string>{"F/f_0", "F/f_1", "F/f_2", "F/f_10", "F/f_11"}));
}

// Three frames f_1, f_2, f_10 shown for 0.2 s each.
class AnimaCanvasRun : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // The names are given out of order, so the sequence on screen has to come from sorting.
        for (const char* name : {"f_10", "f_1", "f_2"}) {
            picture(std::string("Voo/") + name);
        }
        player = &uiObject("Player");
        image = player->addComponent<RawImage>();
        anim = &addInactive<AnimaCanvas>(*player);
        anim->pastaNoResources = "Voo";
        anim->velocidade = 0.2F;
        anim->ExecutarNoFim.addListener([this] { ends.push_back(now()); });
    }

    // Runs to each time and notes the frame on screen.
    std::vector<std::string> framesAt(const std::vector<double>& times) {
        // The times must ascend: runTo only goes forward, and a time already passed just notes the
        // present frame.
        std::vector<std::string> frames;
        for (double t : times) {
            runTo(t);
            frames.push_back(shown(*image));
        }
        return frames;
    }

    SceneObject* player = nullptr;
    RawImage* image = nullptr;
    AnimaCanvas* anim = nullptr;
    std::vector<double> ends;
};

TEST_F(AnimaCanvasRun, ShowsFramesInNameOrderAndEndsOnePeriodAfterTheLast) {
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        ends.clear();
        Log::clear();
        anim->Loop = loop;
        player->setActive(true);
        const double t0 = now();
        anim->Inicia();
        EXPECT_TRUE(anim->rodando);
        // With 0.2 s per picture, f_1 starts at 0, f_2 at 0.2 and f_10 at 0.4. The last picture
        // also keeps its full period, so the end comes at 3 x 0.2 = 0.6 s and not when f_10
        // appears.
        EXPECT_EQ(framesAt({t0, t0 + 0.1, t0 + 0.2, t0 + 0.4, t0 + 0.5}),
                  (std::vector<std::string>{"f_1", "f_1", "f_2", "f_10", "f_10"}));
        EXPECT_TRUE(ends.empty());
        runTo(t0 + 0.6);
        ASSERT_EQ(ends.size(), 1U);
        EXPECT_NEAR(ends[0], t0 + 0.6, 1e-9);
        EXPECT_EQ(Log::count("Fim animação."), 1U);
        EXPECT_EQ(anim->rodando, loop);
        // A single run leaves its last picture up, while a loop is back on the first in the very
        // frame that raised the end.
        EXPECT_EQ(shown(*image), loop ? "f_1" : "f_10");
        runTo(t0 + 1.2);
        EXPECT_EQ(ends.size(), loop ? 2U : 1U) << "a loop ends every pass";
        player->setActive(false);
    }
}

TEST_F(AnimaCanvasRun, PauseKeepsTheFrameWhileTheTicksGoOn) {
    player->setActive(true);
    const double t0 = now();
    anim->Inicia();
    runTo(t0 + 0.3);
    anim->Pausa(true);
    // The ticks at 0.4, 0.6 and 0.8 pass without moving on. After the release at 0.8 the next tick
    // is at 1.0, which shows f_10; had the clock been frozen at 0.3, the remaining 0.1 s would
    // have brought it at 0.9.
    EXPECT_EQ(framesAt({t0 + 0.4, t0 + 0.6, t0 + 0.8}), (std::vector<std::string>{"f_2", "f_2", "f_2"}));
    anim->Pausa(false);
    EXPECT_EQ(framesAt({t0 + 0.9, t0 + 1.0}), (std::vector<std::string>{"f_2", "f_10"}));
    runTo(t0 + 1.1);
    EXPECT_TRUE(ends.empty());
    runTo(t0 + 1.2);
    EXPECT_EQ(ends.size(), 1U);
}

// Para ends the run at its next tick (and ends looping); Inicia before that does nothing,
// after it starts again from the first frame.
TEST_F(AnimaCanvasRun, StopEndsAtTheNextTickThenStartsAgainFromTheFirstFrame) {
    anim->Loop = true;
    player->setActive(true);
    const double t0 = now();
    anim->Inicia();
    runTo(t0 + 0.3);
    anim->Para();
    anim->Inicia();
    EXPECT_EQ(engine.routines().countOwner(anim), 1U) << "a run is going on: no second one";
    EXPECT_TRUE(anim->rodando);
    runTo(t0 + 0.4);
    EXPECT_FALSE(anim->rodando);
    EXPECT_EQ(ends.size(), 1U);
    EXPECT_EQ(shown(*image), "f_2");
    runTo(t0 + 1.0);
    // A looping run left alive would have ended again by now.
    EXPECT_EQ(ends.size(), 1U) << "no new pass after a stop";
    anim->Inicia();
    EXPECT_EQ(shown(*image), "f_1");
    EXPECT_TRUE(anim->rodando);
    EXPECT_FALSE(anim->para);
}

TEST_F(AnimaCanvasRun, StartsOnEnableHidingTheIndicatorAndRestartsAfterDeactivation) {
    SceneObject& loading = uiObject("Carregando");
    anim->Carrega = loading.handle();
    anim->IniciaAutomaticamente = true;
    player->setActive(true);
    EXPECT_FALSE(loading.activeSelf());
    EXPECT_EQ(anim->sprites.size(), 3U);
    EXPECT_EQ(anim->Tocador.get(), image);
    runTo(now() + 0.2);
    EXPECT_EQ(shown(*image), "f_2");
    player->setActive(false); // stops the run where it is, rodando still set
    EXPECT_TRUE(anim->rodando);
    picture("Voo/f_11");
    player->setActive(true);
    EXPECT_EQ(anim->sprites.size(), 4U) << "frames load again at each enable";
    EXPECT_EQ(shown(*image), "f_1");
    // Four pictures take 0.8 s, so one second covers a single full pass. The run cut off by the
    // deactivation must not add an end of its own.
    runTo(now() + 1.0);
    EXPECT_EQ(ends.size(), 1U);
}

// Enabling again (the component switched off and on, or the operation called by an event)
// leaves one run, from the first frame.
TEST_F(AnimaCanvasRun, EnablingAgainRestartsTheOneRun) {
    player->setActive(true);
    const double t0 = now();
    anim->Inicia();
    runTo(t0 + 0.2);
    anim->setEnabled(false);
    anim->setEnabled(true);
    anim->Inicia();
    EXPECT_EQ(engine.routines().countOwner(anim), 1U);
    // The count starts afresh from the restart at 0.2 s.
    EXPECT_EQ(framesAt({t0 + 0.2, t0 + 0.4, t0 + 0.6}), (std::vector<std::string>{"f_1", "f_2", "f_10"}));
    // This restart happens at 0.6 s and its run ends at 1.2 s. The run before it would have ended
    // at 0.8 s, so a single end in the list shows that it was replaced.
    anim->onEnabled();
    anim->Inicia();
    runTo(t0 + 2);
    EXPECT_EQ(ends.size(), 1U);
}

TEST_F(AnimaCanvasRun, PlaysItsObjectsSoundWhenPlayingStartsIfAsked) {
    auto* sound = player->addComponent<AudioPlayer>();
    sound->clip = clip(5);
    // The silent case goes first, so no sound from an earlier pass can be mistaken for one started
    // here.
    for (const bool tocaSom : {false, true}) {
        anim->tocaSom = tocaSom;
        player->setActive(true);
        anim->Inicia();
        EXPECT_EQ(sound->isPlaying(), tocaSom);
        player->setActive(false);
    }
}

TEST_F(AnimaCanvasRun, AFolderWithoutPicturesEndsAtOnceEvenWhenLooping) {
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        ends.clear();
        anim->pastaNoResources = "Vazia";
        anim->Loop = loop;
        player->setActive(true);
        anim->Inicia();
        EXPECT_TRUE(anim->sprites.empty());
        runTo(now() + 1.0);
        // One end in a whole second shows that a loop without frames does not keep starting over.
        EXPECT_EQ(ends.size(), 1U);
        EXPECT_FALSE(anim->rodando);
        player->setActive(false);
    }
    // The log is not cleared between the two passes, yet the message is there only once.
    EXPECT_EQ(Log::count("has no frames in \"Vazia\""), 1U);
}

} // namespace
} // namespace lumora::app::testing
