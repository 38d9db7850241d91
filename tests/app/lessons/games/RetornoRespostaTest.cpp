/*
 * Answers an exercise by a wrong drop, a right drop and a wrong touch, and follows the feedback
 * component that then sits on the object concerned. A table tells, per case, how to find that
 * object and how to answer. The loop compares its look before the answer, during the effect and
 * after it, when the component must be gone and the object back in its place and size.
 */
#include "app/anim/RetornoResposta.h"

#include "engine/ui/Graphic.h"
#include "tests/app/lessons/LessonFixture.h"

#include <functional>

namespace lumora::app::testing {
namespace {

// What the child sees of an object.
struct Aspecto {
    Vec2 posicao;
    Vec3 escala;
    Color cor;
    bool operator==(const Aspecto&) const = default;
};

class AnswerFeedback : public LessonFixture {
protected:
    Aspecto aspecto(const SceneObject& o) {
        const auto* grafico = o.getComponent<Graphic>();
        // An object without a Graphic counts as clear both before and after, so only position and
        // scale can then tell two looks apart.
        return {o.anchoredPosition(), o.localScale(), grafico != nullptr ? grafico->color : Color::clear()};
    }
    void drop(const std::string& from, const std::string& to) {
        player().drag(from, to);
        player().frames(3);
    }
};

using Tipo = RetornoResposta::Tipo;

// Two games of each kind: a drag game (lesson 4) and a touch game (lesson 2).
TEST_F(AnswerFeedback, EveryAnswerShowsOnItsObjectAndLeavesItAsItWas) {
    const std::string g4 = "CanvasPrincipal/Game4/";
    const std::string g2 = "CanvasPrincipal/Game2/";
    struct Caso {
        const char* nome;
        // Counted from zero: 3 opens lesson 4, whose objects live under Game4.
        int licao;
        // A function, not a string, because the touch case must ask the open lesson which of its
        // two places is active.
        std::function<std::string()> mostrado; // where the answer shows
        std::function<void(const std::string&)> responde;
        Tipo tipo;
    };
    const Caso casos[] = {
        {"wrong drop shakes the piece", 3, [&] { return g4 + "BoxObjetos/pencil"; },
         [&](const std::string& peca) { drop(peca, g4 + "ImgPapel/ImagemJogo/book"); }, Tipo::treme},
        {"right drop glows the place", 3, [&] { return g4 + "ImgPapel/ImagemJogo/book"; },
         [&](const std::string& lugar) { drop(g4 + "BoxObjetos/book", lugar); }, Tipo::brilha},
        // Before the first prompt nothing is named: every touch is wrong.
        {"wrong touch flashes", 1,
         [&] { return object(g2 + (active(g2 + "Quarto") ? "Quarto" : "Parque")).children().front()->path(); },
         [&](const std::string& tocado) { tap(tocado); }, Tipo::pisca},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        resetSession();
        openLesson(caso.licao);
        const std::string caminho = caso.mostrado();
        SceneObject& alvo = object(caminho);
        const Aspecto antes = aspecto(alvo);
        caso.responde(caminho);
        // Used only while the effect runs; once it has ended the component is looked up again,
        // never through this pointer.
        const auto* retorno = alvo.getComponent<RetornoResposta>();
        ASSERT_NE(retorno, nullptr);
        EXPECT_EQ(retorno->tipo(), caso.tipo);

        player().advance(RetornoResposta::duracao / 4);
        const Aspecto meio = aspecto(alvo);
        EXPECT_NE(meio, antes);
        if (caso.tipo == Tipo::treme) {
            EXPECT_NE(meio.posicao.x, antes.posicao.x);
        }
        // With the quarter already played, at least 1.25 durations have now passed, so the effect
        // is over.
        player().advance(RetornoResposta::duracao);
        player().frames(2);
        EXPECT_EQ(alvo.getComponent<RetornoResposta>(), nullptr);
        const Aspecto depois = aspecto(alvo);
        EXPECT_EQ(depois.posicao, antes.posicao);
        EXPECT_EQ(depois.escala, antes.escala);
        // A right place keeps the full colour of its fit.
        if (caso.tipo != Tipo::brilha) {
            EXPECT_EQ(depois.cor, antes.cor);
        }
    }
}

} // namespace
} // namespace lumora::app::testing
