/*
 * Covers the lesson menu from the tap on a number to the opened lesson. The object's name gives
 * the lesson number, one less is stored as the lesson index, an effect plays with input off, and
 * then the loading panel leads to the lesson scene, which reads that index. Further tests cover
 * the way back to the main menu and the music setting.
 */
#include "app/lessons/MenuDidaticos.h"

#include "app/lessons/InteracaoNumeroDidatico.h"
#include "app/shell/Loading.h"
#include "engine/audio/AudioPlayer.h"
#include "tests/app/lessons/LessonFixture.h"

namespace lumora::app::testing {
namespace {

TEST(InteracaoNumeroDidatico, ReadsTheLessonNumberFromTheObjectName) {
    struct Case {
        std::string name;
        std::optional<int> number;
    };
    // Digits have to be all that is left once "Numero" is taken away, even twice; a space, a
    // letter or nothing at all gives no number.
    for (const auto& c :
         {Case{"Numero1", 1}, Case{"Numero10", 10}, Case{"NumeroNumero3", 3}, Case{"7", 7},
          Case{"Numero", std::nullopt}, Case{"NumeroX", std::nullopt}, Case{"Numero 2", std::nullopt},
          Case{"Numero2b", std::nullopt}, Case{"", std::nullopt}}) {
        EXPECT_EQ(InteracaoNumeroDidatico::numeroDe(c.name), c.number) << c.name;
    }
}

class LessonMenu : public LessonFixture {
protected:
    LessonMenu() : LessonFixture("MenuDidaticos") {}
};

TEST_F(LessonMenu, TappingANumberOpensThatLessonAfterTheEffect) {
    struct Case {
        std::string number;
        int index;
    };
    // The order of the cases counts: the second one leaves index 9, which the lesson scene opens
    // after the loop.
    for (const auto& c : {Case{"Numero1", 0}, Case{"Numero10", 9}}) {
        startApp();
        engine().runFrame();
        LoadingDidatico::Menu = true;
        tap(c.number);
        EXPECT_EQ(UteisDidaticos::NumJogoMenu, c.index) << c.number;
        EXPECT_FALSE(LoadingDidatico::Menu);
        EXPECT_FALSE(active("EventSystem"));
        EXPECT_TRUE(active("Efeito"));
        EXPECT_EQ(object("Efeito").parent(), &object(c.number));
        player().advance(1.4);
        EXPECT_FALSE(active("CanvasLoad"));
        // The switch to the loading panel falls between 1.4 and 1.6 seconds after the tap.
        player().advance(0.2);
        EXPECT_EQ(scene().findIncludingInactive("Numeros"), nullptr);
        EXPECT_TRUE(active("CanvasLoad"));
        EXPECT_EQ(object("CanvasLoad").getComponent<Loading>()->Cena, "Didaticos");
    }
    EXPECT_TRUE(runUntilScene("Didaticos"));
    engine().runFrame();
    EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, 9);
}

TEST_F(LessonMenu, SecondTapWhileTheEffectPlaysIsNotTaken) {
    tap("Numero2");
    // Input is off since the first tap, so the index stays at 1, which is lesson 2.
    tap("Numero5");
    EXPECT_EQ(UteisDidaticos::NumJogoMenu, 1);
}

TEST_F(LessonMenu, BackButtonGoesToTheMainMenu) {
    tap("BtnVoltar");
    EXPECT_EQ(object("CanvasLoad").getComponent<Loading>()->Cena, "MenuPrincipal");
    EXPECT_TRUE(runUntilScene("MenuPrincipal"));
}

TEST_F(LessonMenu, MusicPlaysOnlyWhenTheSoundIsOn) {
    struct Case {
        std::optional<std::string> tocarSom;
        bool plays;
    };
    for (const auto& c : {Case{"S", true}, Case{"N", false}, Case{std::nullopt, false}}) {
        // The store is emptied first so that the last case has no setting at all, which counts as
        // sound off.
        store().deleteAll();
        if (c.tocarSom) {
            store().setString("TocarSom", *c.tocarSom);
        }
        startApp();
        engine().runFrame();
        auto* musica = object("Controle").getComponent<AudioPlayer>();
        EXPECT_EQ(musica->isPlaying(), c.plays) << c.tocarSom.value_or("(none)");
        EXPECT_EQ(musica->clip, engine().resources().load<AudioClip>("Audios/AudioMenuDidatico_76"));
    }
}

} // namespace
} // namespace lumora::app::testing
