/*
 * Plays a tap-to-answer game through simulated taps and checks it by the sounds it played, its
 * round number and its log. The garden tests wait for the static LiberaClique flag before a tap
 * that should count, tap an object by name, then let time pass until the game moves on. The last
 * fixture builds the same component by hand with an empty question list.
 */
#include "app/ar/GameRAClick.h"
#include "app/ar/MovimentacaoRA.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "tests/app/lessons/LessonFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lumora::app {
namespace {

// The garden's tap game over its still page (the twin: no camera needed).
class GardenGame : public testing::LessonFixture {
protected:
    GardenGame() : LessonFixture("RA_Jardim_SemRA") {}

    // Looked up afresh on each call and dereferenced, so the scene must hold a GameRAClick.
    GameRAClick& jogo() { return *scene().findComponent<GameRAClick>(true); }
    // Needs a current question: perguntaAtual() is null when the list is empty, as the last test
    // checks.
    std::string pedido() { return jogo().perguntaAtual()->StrObj; }
    // An object on the page that is not asked for (and stands still).
    std::string outro() {
        // Takes the first match in list order, so repeated calls give the same object while the
        // question stays the same. The bee and the ant are passed over because they walk.
        for (const ListaRA& p : jogo().Lista) {
            if (p.StrObj != pedido() && p.StrObj != "Abelha" && p.StrObj != "Formiga") {
                return p.StrObj;
            }
        }
        return "";
    }
    // Waits up to 10 s for taps to be accepted. On a timeout the ASSERT leaves only this helper,
    // so the test is marked failed but its next lines still run.
    void esperaLiberar() { ASSERT_TRUE(player().advanceUntil([] { return GameRAClick::LiberaClique; }, 10)); }
    // Copies the sounds from index inicio on. Take inicio from the list's size before the action,
    // so the result holds just what the action caused.
    std::vector<std::string> sonsDesde(std::size_t inicio) {
        const auto& sons = jogo().sonsTocados();
        return {sons.begin() + static_cast<std::ptrdiff_t>(inicio), sons.end()};
    }
};

TEST_F(GardenGame, TapsDuringAPromptOrRightAfterAnotherTapAreNotJudged) {
    // The first entry in the sound list means the prompt has begun, not that it has ended, so the
    // next tap falls inside it.
    ASSERT_TRUE(player().advanceUntil([this] { return !jogo().sonsTocados().empty(); }, 3)) << "the first prompt";
    player().tap(pedido());
    EXPECT_EQ(Log::count("OBJ > "), 0U) << "a tap during the prompt";
    esperaLiberar();
    // Kept before the taps so the second one aims at the right answer. Were that tap judged, the
    // round would move on or the right-answer sound would be counted.
    const std::string certo = pedido();
    player().tap(outro());
    player().tap(certo);
    EXPECT_EQ(Log::count("OBJ > "), 1U) << "only the first of two quick taps";
    EXPECT_TRUE(Log::contains("OBJ > " + outro() + " RESP: " + certo));
    EXPECT_EQ(jogo().rodadaAtual(), 0);
    const auto& sons = jogo().sonsTocados();
    EXPECT_EQ(std::count(sons.begin(), sons.end(), "SomAcertoRA"), 0);
}

TEST_F(GardenGame, WrongTapPlaysTheWrongSoundThenThePromptAgainAndKeepsTheQuestion) {
    esperaLiberar();
    const std::string certo = pedido();
    const std::string prompt = jogo().perguntaAtual()->Audio->name();
    // With, say, 1 sound already played, the slice taken later starts at index 1 and must hold
    // exactly the wrong sound and the repeated prompt.
    const std::size_t antes = jogo().sonsTocados().size();
    player().tap(outro());
    // The tap itself closes the flag, with no frame in between, so the wait below really spans the
    // wrong sound and the prompt.
    EXPECT_FALSE(GameRAClick::LiberaClique);
    esperaLiberar();
    EXPECT_EQ(sonsDesde(antes), (std::vector<std::string>{"SomErroRA", prompt}));
    EXPECT_EQ(pedido(), certo);
    EXPECT_EQ(jogo().rodadaAtual(), 0);
    player().tap(certo);
    EXPECT_EQ(jogo().sonsTocados().back(), "SomAcertoRA");
    EXPECT_TRUE(object("CanvasBotoes/Efeito").activeInHierarchy());
}

TEST_F(GardenGame, RightTapBringsTheObjectToLifeUntilTheQuestionEnds) {
    esperaLiberar();
    SceneObject& certo = object(pedido());
    auto* animator = certo.getComponent<Animator>();
    auto* voz = certo.getComponent<AudioPlayer>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(voz, nullptr);
    player().tap(certo.name());
    player().frames(2);
    EXPECT_TRUE(animator->isInState("Action"));
    EXPECT_TRUE(voz->enabled()) << "it says its word";
    // Tempo is how long a right answer stays on show; the extra 0.1 s steps past its end, where
    // the object returns to Idle and the round goes from 0 to 1.
    player().advance(jogo().Tempo + 0.1);
    player().frames(2);
    EXPECT_TRUE(animator->isInState("Idle"));
    EXPECT_FALSE(voz->enabled());
    EXPECT_FALSE(object("CanvasBotoes/Efeito").activeInHierarchy());
    EXPECT_EQ(jogo().rodadaAtual(), 1);
}

// With an extra object the tapped one goes back to where it was tapped; without, it stays where its
// motion took it. NaoVoltarIdle leaves its animator off on the action instead of going back to Idle.
TEST_F(GardenGame, TheEndOfARightAnswerPutsTheObjectBackOnlyWithAnExtraObject) {
    struct Caso {
        bool extra;
        bool naoVoltarIdle;
    };
    for (const char* bicho : {"Abelha", "Formiga"}) {
        object(bicho).getComponent<MovimentacaoRA>()->Parar = true; // only the test moves things here
    }
    // Starts hidden, so finding it active later proves that the right answer showed it.
    SceneObject& flor = scene().createObject("Flor", &object("Pagina"));
    flor.setActive(false);
    for (const Caso caso : {Caso{true, false}, Caso{false, true}}) {
        esperaLiberar();
        // Edits the live question in place, which is why it comes after the wait and before the
        // tap: the game must already be on this question and not yet have judged it.
        auto& pergunta = const_cast<ListaRA&>(*jogo().perguntaAtual());
        // An empty handle stands for no extra object and replaces whatever the scene had set.
        pergunta.Obj = caso.extra ? flor.handle() : Handle<SceneObject>();
        pergunta.NaoVoltarIdle = caso.naoVoltarIdle;
        SceneObject& certo = object(pergunta.StrObj);
        const int rodada = jogo().rodadaAtual();
        player().tap(certo.name());
        // Read after the tap, because it is the place of this tap that the object must return to.
        const Vec3 tocado = jogo().posInicial;
        certo.setLocalPosition(tocado + Vec3{1, 0, 0}); // its motion takes it away
        if (caso.extra) {
            EXPECT_TRUE(flor.activeSelf()) << "shown on the right answer";
        }
        ASSERT_TRUE(player().advanceUntil([&] { return jogo().rodadaAtual() == rodada + 1; }, jogo().Tempo + 1));
        // The object was shifted by 1 unit, so the distance is about 0 if it was put back and
        // about 1 if it was left; the limits of 0.01 and 0.5 tell the two apart.
        const float longe = (certo.localPosition() - tocado).length();
        auto* animator = certo.getComponent<Animator>();
        if (caso.extra) {
            EXPECT_LT(longe, 0.01F) << certo.name() << " is back where it was tapped";
            EXPECT_TRUE(animator->enabled());
        } else {
            EXPECT_GT(longe, 0.5F) << certo.name() << " stays where its motion took it";
            EXPECT_FALSE(animator->enabled());
            EXPECT_TRUE(animator->isInState("Action"));
        }
    }
}

// Each walk ends with the walker back on its sticker, and the scene sets it off on the next round.
TEST_F(GardenGame, TheBeeAndTheAntWalkTheirRoundAgainOnceItEnds) {
    // Remembers per walker that it left waypoint 0 and that it came back, since the two need not
    // finish at the same moment.
    struct Andando {
        MovimentacaoRA* andar;
        bool saiu = false;
        bool voltou = false;
    };
    std::vector<Andando> bichos;
    for (const char* nome : {"Abelha", "Formiga"}) {
        bichos.push_back({object(nome).getComponent<MovimentacaoRA>()});
        ASSERT_NE(bichos.back().andar, nullptr) << nome;
    }
    ASSERT_TRUE(player().advanceUntil([&] {
        for (Andando& b : bichos) {
            // Waypoint 0 counts as a return only after a higher one was seen. For indexes 0, 1, 2,
            // 0 the first 0 is ignored, 1 sets saiu and the last 0 sets voltou.
            b.voltou = b.voltou || (b.saiu && b.andar->CurrentWayPointID == 0);
            b.saiu = b.saiu || b.andar->CurrentWayPointID > 0;
        }
        return bichos[0].voltou && bichos[1].voltou;
    }, 20)) << "a whole round each";
    for (const Andando& b : bichos) {
        EXPECT_FALSE(b.andar->Parar) << b.andar->object().name() << " walks on";
    }
}

// A click game whose scene gives it no questions says so and stays still.
class EmptyClickGame : public testing::LessonFixture {
protected:
    EmptyClickGame() : LessonFixture("") {}
};

TEST_F(EmptyClickGame, LogsAnEmptyListAndIgnoresTapsAndTheRepeatButton) {
    SceneObject& controle = scene().createObject("Controle");
    // With a player on the object, the silence checked below cannot be put down to a missing one.
    controle.addComponent<AudioPlayer>();
    auto* jogo = controle.addComponent<GameRAClick>();
    SceneObject& algo = scene().createObject("Algo");
    Log::setEchoLevel(LogLevel::Error); // the error this test expects
    engine().runFrame();
    EXPECT_TRUE(Log::contains("Controle: the AR click game has no questions"));
    jogo->RepeteSom();
    jogo->VerificaAcerto(&algo);
    // The garden test allows 3 s for a first prompt, so the same span here would reveal a late
    // one.
    player().advance(3);
    EXPECT_TRUE(jogo->sonsTocados().empty());
    EXPECT_EQ(jogo->perguntaAtual(), nullptr);
    // An empty list does not count as a finished game.
    EXPECT_FALSE(jogo->terminou());
}

} // namespace
} // namespace lumora::app
