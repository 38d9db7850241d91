/*
 * Drives a drag-and-drop question game with simulated pointer input and judges it by its sounds,
 * object tags, round number and stored progress. Tests wait for PodeArrastar, drag the asked
 * object or another one to a target under Pagina, and then look at what changed. A right drop
 * moves to the next question or, after the last, to the reward; a wrong or interrupted one must
 * leave the question as it was.
 */
#include "app/ar/DragDrop3D.h"
#include "app/ar/JogosRA.h"
#include "engine/animation/Animator.h"
#include "tests/app/lessons/LessonFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lumora::app {
namespace {

// The farm's drag game over its still page (the twin: no camera needed).
class FarmGame : public testing::LessonFixture {
protected:
    FarmGame() : LessonFixture("RA_Fazenda_SemRA") {}

    JogosRA& jogo() { return *scene().findComponent<JogosRA>(true); }
    // Refers to the question of the moment, so names needed after a right drop must be copied
    // first.
    const InfoRA& pergunta() { return *jogo().perguntaAtual(); }
    std::string pedido() { return pergunta().NomeObjeto; }
    // Finds the target through the question that owns the object; gives "" if no entry has that
    // name with a target still set.
    std::string alvoDe(const std::string& objeto) {
        for (const InfoRA& p : jogo().Lista) {
            if (p.NomeObjeto == objeto && p.ColisorObjeto) {
                return p.ColisorObjeto->name();
            }
        }
        return "";
    }
    // Skips entries without a target, so that alvoDe() can find one for the object returned.
    std::string outroObjeto() {
        for (const InfoRA& p : jogo().Lista) {
            if (p.NomeObjeto != pedido() && p.ColisorObjeto) {
                return p.NomeObjeto;
            }
        }
        return "";
    }
    void esperaArrastar() { ASSERT_TRUE(player().advanceUntil([this] { return jogo().PodeArrastar; }, 10)); }
    // The two extra frames let the game handle the drop before the caller checks it.
    void arrasta(const std::string& objeto, const std::string& alvo) {
        player().drag("Pagina/" + objeto, "Pagina/" + alvo);
        player().frames(2);
    }
    // Counts over the whole run of the scene, not since the last action.
    int quantos(const std::string& som) {
        const auto& sons = jogo().sonsTocados();
        return static_cast<int>(std::count(sons.begin(), sons.end(), som));
    }
    void respondeCerto() {
        esperaArrastar();
        const std::string objeto = pedido();
        arrasta(objeto, alvoDe(objeto));
    }
};

TEST_F(FarmGame, RepeatButtonDoesNothingDuringAPromptAndBlocksDraggingAgainAfterIt) {
    // Stops while the prompt is still playing, the one moment when the repeat button must add no
    // sound.
    ASSERT_TRUE(player().advanceUntil([this] { return jogo().tocandoPergunta(); }, 3));
    const std::size_t antes = jogo().sonsTocados().size();
    jogo().TocarAudio();
    EXPECT_EQ(jogo().sonsTocados().size(), antes) << "a prompt is playing";
    esperaArrastar();
    jogo().TocarAudio();
    // Blocked within the call itself, before any frame runs; the last wait shows that dragging
    // comes back.
    EXPECT_FALSE(jogo().PodeArrastar);
    EXPECT_EQ(jogo().sonsTocados().back(), pergunta().Audio->name());
    esperaArrastar();
}

TEST_F(FarmGame, WrongPairsPlayOnlyTheWrongSoundAndKeepTheQuestion) {
    esperaArrastar();
    const std::string certo = pedido();
    const std::string outro = outroObjeto();
    struct Caso {
        std::string objeto;
        std::string alvo;
    };
    // Covers both ways to be wrong: the asked object on another's target, and another object on
    // the asked target. Both pairs stay valid because a wrong drop keeps the question.
    for (const Caso& caso : {Caso{certo, alvoDe(outro)}, Caso{outro, alvoDe(certo)}}) {
        esperaArrastar();
        arrasta(caso.objeto, caso.alvo);
        EXPECT_EQ(jogo().sonsTocados().back(), "SomErroRA") << caso.objeto << " on " << caso.alvo;
        EXPECT_FALSE(jogo().PodeArrastar) << "dragging pauses after a wrong drop";
        EXPECT_EQ(pedido(), certo);
        // object() throws for a path that does not exist, so this checks that the target is still
        // there.
        EXPECT_NO_THROW(object("Pagina/" + caso.alvo)) << "the target stays";
        EXPECT_EQ(object("Pagina/" + caso.objeto).tag(), "ObjetosArrastar");
    }
    EXPECT_EQ(quantos("SomAcertoRA"), 0);
}

TEST_F(FarmGame, LastRightAnswerRecordsOnceAndShowsTheRewardWithoutAnotherPrompt) {
    const int perguntas = static_cast<int>(jogo().Lista.size());
    for (int i = 0; i < perguntas; ++i) {
        esperaArrastar();
        const std::string objeto = pedido();
        // Read before the drop, since the target is gone from the page after a right answer.
        const std::string alvo = alvoDe(objeto);
        respondeCerto();
        EXPECT_EQ(object("Pagina/" + objeto).tag(), "Untagged") << objeto;
        EXPECT_TRUE(object("Pagina/" + objeto).getComponent<Animator>()->isInState("Action")) << objeto << " comes alive";
        EXPECT_THROW(object("Pagina/" + alvo), std::exception) << "its target is gone";
        // The last answer has no next round to wait for; the reward canvas is awaited after the
        // loop instead.
        if (i + 1 < perguntas) {
            ASSERT_TRUE(player().advanceUntil([&] { return jogo().rodadaAtual() == i + 1; }, 5));
        }
    }
    ASSERT_TRUE(player().advanceUntil([this] { return active("CanvasRecompensa"); }, 5));
    const std::size_t sons = jogo().sonsTocados().size();
    EXPECT_EQ(store().getString("AtivCompRA_76"), "S|N|N");
    // Overwrites the saved result so that a second recording would show up as a change back to
    // "S|N|N".
    store().setString("AtivCompRA_76", "N|N|N");
    player().advance(3);
    EXPECT_EQ(jogo().sonsTocados().size(), sons) << "no prompt after the last answer";
    EXPECT_EQ(store().getString("AtivCompRA_76"), "N|N|N") << "recorded once";
    EXPECT_EQ(quantos("SomAcertoRA"), perguntas);
    EXPECT_TRUE(active("CanvasRecompensa/Recompensa_76"));
}

TEST_F(FarmGame, PageLostMidDragSendsTheObjectHomeAndKeepsTheQuestion) {
    esperaArrastar();
    const std::string objeto = pedido();
    SceneObject& carregado = object("Pagina/" + objeto);
    const Vec3 casa = carregado.localPosition();
    // Both screen points are taken before the press, while the object is still at home.
    const Vec2 de = player().screenPointOf(carregado);
    const Vec2 para = player().screenPointOf(object("Pagina/" + alvoDe(objeto)));
    player().press(de);
    // Moves in ten equal steps: i = 5 is halfway and i = 10 lands on the target, so the release
    // would be a right drop if the page were still there.
    for (int i = 1; i <= 10; ++i) {
        player().moveTo(de + (para - de) * (i / 10.0F));
    }
    // Makes sure the object really left home; otherwise finding it there at the end would prove
    // nothing.
    ASSERT_GT((carregado.localPosition() - casa).length(), 0.5F) << "carried";
    object("Pagina").setActive(false); // the tracker lost the page
    player().release(para);
    player().frames(2);
    object("Pagina").setActive(true);
    player().frames(2);
    EXPECT_LT((carregado.localPosition() - casa).length(), 1e-4F);
    EXPECT_FALSE(carregado.getComponent<DragDrop3D>()->isMouseDragging);
    EXPECT_EQ(pedido(), objeto);
    EXPECT_EQ(quantos("SomAcertoRA") + quantos("SomErroRA"), 0) << "nothing judged";
}

} // namespace
} // namespace lumora::app
