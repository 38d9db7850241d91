/*
 * Checks a component that steps a RawImage through a list of pictures, one per 0.3 s tick, and
 * closes a pass with one more tick that returns to the first. The pictures come either from a
 * numbered lesson folder or from a list filled by the test. The counter contador outlives a
 * disable, so tests that enable the holder twice depend on where the previous pass stopped. A last
 * test, without an engine, checks that the lesson files exist.
 */
#include "app/anim/AnimacoesSprite.h"

#include "FrameFixture.h"
#include "app/lessons/UteisDidaticos.h"

#include <string>
#include <vector>

namespace lumora::app::testing {
namespace {

class AnimacoesSpriteRun : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        holder = &uiObject("Numero");
        image = holder->addComponent<RawImage>();
        anim = &addInactive<AnimacoesSprite>(*holder);
        anim->Imagem = image->handleAs<RawImage>();
        anim->TempoAnimacao = 0.3F;
        anim->TerminouAnimacao.addListener([this] { ends.push_back(now()); });
    }
    // The lesson index is static and outlives the fixture. Tests that don't set it rely on 0,
    // which selects folder 1.
    void TearDown() override { UteisDidaticos::GuardaNumJogoAtual = 0; }

    std::vector<std::string> framesAt(double t0, int ticks) {
        std::vector<std::string> frames;
        for (int k = 1; k <= ticks; ++k) {
            runTo(t0 + 0.3 * k);
            frames.push_back(shown(*image));
        }
        return frames;
    }

    SceneObject* holder = nullptr;
    RawImage* image = nullptr;
    AnimacoesSprite* anim = nullptr;
    std::vector<double> ends;
};

// Lesson 3 (index 2) has three numbered frames; frame 0 shows at enable and again at T.
TEST_F(AnimacoesSpriteRun, LessonFramesPlayOnceEndingOnTheFirstFrame) {
    for (int i = 0; i < 3; ++i) {
        // Distinct values of 10, 11 and 12 let the size check below tell which picture the widget
        // was fitted to.
        picture("Imagens/Marlin_Numeros/3/3_" + std::to_string(i), 10 + i);
    }
    UteisDidaticos::GuardaNumJogoAtual = 2;
    anim->BuscaImagemAutomatica = true;
    anim->NumImagens = 3;
    const double t0 = now();
    holder->setActive(true);
    EXPECT_EQ(shown(*image), "3_0");
    EXPECT_EQ(holder->rectSize(), (Vec2{10, 4})) << "book 76: the widget takes the picture's size";
    // Frame 0 is already up from the enable and the first tick shows it again, so three pictures
    // need ticks at 0.3, 0.6 and 0.9 s, and the closing one falls at 1.2 s.
    EXPECT_EQ(framesAt(t0, 3), (std::vector<std::string>{"3_0", "3_1", "3_2"}));
    EXPECT_TRUE(ends.empty());
    runTo(t0 + 1.2);
    EXPECT_EQ(shown(*image), "3_0");
    ASSERT_EQ(ends.size(), 1U);
    EXPECT_NEAR(ends[0], t0 + 1.2, 1e-9);
    EXPECT_EQ(anim->contador, 0);
    runTo(t0 + 3);
    EXPECT_EQ(ends.size(), 1U);
}

TEST_F(AnimacoesSpriteRun, AMissingNumberedPictureLeavesAGap) {
    picture("Imagens/Marlin_Numeros/1/1_0");
    picture("Imagens/Marlin_Numeros/1/1_2");
    anim->BuscaImagemAutomatica = true;
    anim->NumImagens = 3;
    const double t0 = now();
    holder->setActive(true);
    // The absent picture keeps an empty slot, so picture 2 still appears at the third tick.
    ASSERT_EQ(anim->SequenciaImg.size(), 3U);
    EXPECT_EQ(framesAt(t0, 4), (std::vector<std::string>{"1_0", "", "1_2", "1_0"}));
}

// A looping scene list; contador survives a disable, so the sequence goes on where it stopped.
TEST_F(AnimacoesSpriteRun, LoopGoesOnWhereItStoppedAfterReenabling) {
    for (const char* name : {"a_0", "a_1", "a_2"}) {
        picture(std::string("Seq/") + name);
        anim->SequenciaImg.push_back(engine.resources().load<Texture>(std::string("Seq/") + name));
    }
    anim->Loop = true;
    double t0 = now();
    holder->setActive(true);
    EXPECT_EQ(shown(*image), "") << "a scene list is not shown before the first tick";
    // The fourth tick closes the pass on a_0 and the fifth opens the next one with a_0 again,
    // which leaves contador at 1.
    EXPECT_EQ(framesAt(t0, 5), (std::vector<std::string>{"a_0", "a_1", "a_2", "a_0", "a_0"}));
    holder->setActive(false);
    EXPECT_EQ(anim->contador, 1);
    t0 = now();
    holder->setActive(true);
    EXPECT_EQ(framesAt(t0, 3), (std::vector<std::string>{"a_1", "a_2", "a_0"}));
    anim->setEnabled(false); // routines go on while switched off ...
    anim->setEnabled(true);  // ... but the enable leaves one counting
    t0 = now();
    // The previous stretch finished on a closing tick, so counting begins at 0. Two routines
    // sharing contador would skip pictures here.
    EXPECT_EQ(framesAt(t0, 3), (std::vector<std::string>{"a_0", "a_1", "a_2"}));
    // A looping sequence does not raise the end event when a pass closes.
    EXPECT_TRUE(ends.empty());
}

TEST_F(AnimacoesSpriteRun, AnEmptyListShowsNothingAndStillEnds) {
    const double t0 = now();
    holder->setActive(true);
    EXPECT_EQ(framesAt(t0, 1), (std::vector<std::string>{""}));
    // With no pictures the closing tick is the very first one.
    EXPECT_EQ(ends.size(), 1U);
}

// The lesson number frames the media builder made are where the component looks for them.
TEST(LessonNumberFrames, EveryLessonHasItsNumberedFramesInThePackagedContent) {
    const std::filesystem::path resources = LUMORA_SOURCE_DIR "/content/resources";
    for (int lesson = 1; lesson <= 10; ++lesson) {
        for (int i = 0; i < 12; ++i) {
            const auto file = resources / (AnimacoesSprite::framePath(lesson, i) + ".png");
            EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
        }
    }
    // framePath takes the lesson number counted from 1, whereas the static index counts from 0.
    EXPECT_EQ(AnimacoesSprite::framePath(3, 1), "Imagens/Marlin_Numeros/3/3_1");
}

} // namespace
} // namespace lumora::app::testing
