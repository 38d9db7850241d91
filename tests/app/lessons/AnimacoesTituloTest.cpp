/*
 * Drives the help panel from being shown to being closed: it picks a script by lesson index or by
 * the manual and AR settings, puts a copy of a game template under the panel and plays the
 * script's steps on that copy by object name. The fixture leaves the panel hidden, so a test first
 * fills the scripts and then shows the panel, which starts the pass. Simulated time then moves in
 * amounts that mostly land about 0.05 seconds after a step is due.
 */
#include "app/lessons/AnimacoesTitulo.h"

#include "app/anim/Animacoes.h"
#include "app/anim/AnimacoesSprite.h"
#include "app/lessons/UteisDidaticos.h"
#include "app/main/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace lumora::app {
namespace {

// Counts the enables of its object, so that a restart of the object's own animations shows.
class ContaAtivacoes : public Component {
public:
    int vezes = 0;
    void onEnabled() override { ++vezes; }
};

// A help panel built in code over a game copy with a text "Passo", a picture "Foto" and a
// disabled frame animation "Quadros".
class HelpPanel : public ::testing::Test {
protected:
    // The order counts: the type names must be registered before the template's JSON can become
    // components, and the panel is switched off early so that nothing plays until a test shows it.
    // The lesson index and the log outlive a test and are reset here.
    HelpPanel() {
        registerAllTypes();
        ComponentRegistry::global().add<ContaAtivacoes>("ContaAtivacoes");
        installTweens(engine);
        copia = std::make_shared<Template>(
            Template{"Teste/Copia", "copia.json", nlohmann::json::parse(R"({"objects": [
            {"name": "Copia", "rect": {}, "children": [
              {"name": "Passo", "rect": {}, "components": [{"type": "Text"}]},
              {"name": "Foto", "rect": {"position": [0, 0]}, "components": [{"type": "RawImage"}, {"type": "ContaAtivacoes"}]},
              {"name": "Quadros", "rect": {}, "components": [{"type": "RawImage"},
                                                             {"type": "AnimacoesSprite", "enabled": false}]}]}]})")});
        Scene& cena = engine.activeScene();
        cena.createObject("Controle").addComponent<Animacoes>();
        painel = &cena.createObject("Painel");
        painel->ensureUiRect();
        painel->setActive(false);
        SceneObject& titulo = cena.createObject("TxtTitulo", painel);
        titulo.ensureUiRect();
        titulo.addComponent<Text>()->text = "antes";
        titulo_ = titulo.getComponent<Text>();
        ajuda = painel->addComponent<AnimacoesTitulo>();
        UteisDidaticos::GuardaNumJogoAtual = 0;
        Log::clear();
    }

    ObjetosAnimacaos roteiro(std::vector<InfoAnimacaoTitulos> passos) {
        return ObjetosAnimacaos{"teste", copia, std::move(passos)};
    }
    // With both times left at zero the step is followed by the default pause of 0.2 seconds.
    static InfoAnimacaoTitulos texto(const std::string& s, float tempo = 0, float espera = 0) {
        InfoAnimacaoTitulos p;
        p.NomeObjt = "Passo";
        p.Texto = true;
        p.StrTexto = s;
        p.TempoAnimacao = tempo;
        p.TempoEspera = espera;
        return p;
    }
    SceneObject* copiaAtual() { return ajuda->jogo.get(); }
    // The marker text makes a missing copy show up as a failed comparison instead of a null
    // access.
    std::string passo() {
        SceneObject* c = copiaAtual();
        return c != nullptr ? c->findChild("Passo")->getComponent<Text>()->text : "(no copy)";
    }
    void advance(double seconds) { engine.advance(seconds); }

    Engine engine;
    std::shared_ptr<Template> copia;
    SceneObject* painel = nullptr;
    Text* titulo_ = nullptr;
    AnimacoesTitulo* ajuda = nullptr;
};

TEST_F(HelpPanel, LessonPanelTitlesItselfAndPlaysTheScriptOfTheLesson) {
    for (int k = 0; k < 5; ++k) {
        ajuda->Infos.push_back(roteiro({texto("script " + std::to_string(k))}));
    }
    // Index 4 is the fifth lesson: the title adds one, while the script is taken at index 4
    // unchanged.
    UteisDidaticos::GuardaNumJogoAtual = 4;
    painel->setActive(true);
    EXPECT_EQ(titulo_->text, "Lesson 5");
    ASSERT_NE(copiaAtual(), nullptr);
    EXPECT_EQ(copiaAtual()->parent(), painel);
    advance(0.25);
    EXPECT_EQ(passo(), "script 4");
}

TEST_F(HelpPanel, ManualAndArPanelsChooseTheirScriptAndKeepTheTitle) {
    for (int k = 0; k < 3; ++k) {
        ajuda->Infos.push_back(roteiro({texto("script " + std::to_string(k))}));
    }
    struct Case {
        bool ra;
        bool manual;
        std::string played;
    };
    // The current lesson would pick script 2, so neither expected result can come from it: AR
    // takes the script at NumRA, here 1, and manual takes script 0.
    UteisDidaticos::GuardaNumJogoAtual = 2;
    ajuda->NumRA = 1;
    for (const auto& c : {Case{true, false, "script 1"}, Case{false, true, "script 0"}}) {
        ajuda->RA = c.ra;
        ajuda->Manual = c.manual;
        painel->setActive(true);
        advance(0.25);
        EXPECT_EQ(passo(), c.played);
        EXPECT_EQ(titulo_->text, "antes");
        ajuda->Fechar();
        engine.runFrame();
    }
}

TEST_F(HelpPanel, ScriptWithoutStepsRenewsItsCopyEveryFourTenthsOfASecond) {
    ajuda->Infos.push_back(roteiro({}));
    painel->setActive(true);
    SceneObject* primeira = copiaAtual();
    // An empty script still takes about 0.4 seconds for a pass, so the first copy is there at 0.35
    // and has been replaced at 0.45.
    advance(0.35);
    EXPECT_EQ(copiaAtual(), primeira);
    advance(0.1);
    EXPECT_NE(copiaAtual(), primeira);
    EXPECT_NE(copiaAtual(), nullptr);
    std::size_t copias = 0;
    for (SceneObject* filho : painel->children()) {
        copias += filho->name() == "Copia" ? 1 : 0;
    }
    EXPECT_EQ(copias, 1U);
}

TEST_F(HelpPanel, PauseAfterAStepIsItsSlidePlusDelayOrAFifthOfASecond) {
    // The steps fall at about 0.2, 0.4 and 1.9 seconds: "a" has no times and is followed by 0.2,
    // "b" by 1.0 + 0.5 = 1.5. The checks at 0.25, 0.45, 1.85 and 1.95 sit close to these moments.
    ajuda->Infos.push_back(roteiro({texto("a"), texto("b", 1.0F, 0.5F), texto("c")}));
    painel->setActive(true);
    advance(0.25);
    EXPECT_EQ(passo(), "a");
    advance(0.2);
    EXPECT_EQ(passo(), "b");
    advance(1.4);
    EXPECT_EQ(passo(), "b");
    advance(0.1);
    EXPECT_EQ(passo(), "c");
}

TEST_F(HelpPanel, EachFlagOfAStepActsOnTheNamedObject) {
    InfoAnimacaoTitulos gira;
    gira.NomeObjt = "Foto";
    gira.Rotacao = true;
    gira.ValoresRotacao = {0, 0, 30};
    // The later "Foto" steps are copied from earlier ones with the old flag cleared, so the name
    // and the red colour carry along while one flag acts at a time.
    InfoAnimacaoTitulos colore = gira;
    colore.Rotacao = false;
    colore.Ativado = true;
    colore.Cor = Color::fromBytes(255, 0, 0);
    InfoAnimacaoTitulos reinicia = colore;
    reinicia.Ativado = false;
    reinicia.AnimacaoAtivacao = true;
    InfoAnimacaoTitulos desliza = reinicia;
    desliza.AnimacaoAtivacao = false;
    desliza.AnimaTween = true;
    desliza.PosiAnimacaoTween = {300, -100};
    desliza.TempoAnimacao = 0.5F;
    desliza.TempoEspera = 0.1F;
    InfoAnimacaoTitulos some = desliza;
    some.AnimaTween = false;
    some.TempoAnimacao = 0;
    some.Desativado = true;
    InfoAnimacaoTitulos quadros;
    quadros.NomeObjt = "Quadros";
    quadros.AnimacaoSprite = true;
    InfoAnimacaoTitulos esconde = some;
    esconde.Desativado = false;
    esconde.DesativaGO = true;
    // The last step's 5 seconds keep the pass running beyond the final check, so foto still refers
    // into the current copy.
    ajuda->Infos.push_back(
        roteiro({gira, colore, reinicia, desliza, some, quadros, esconde, texto("fim", 5)}));
    painel->setActive(true);
    SceneObject& foto = *copiaAtual()->findChild("Foto");
    const int ativacoes = foto.getComponent<ContaAtivacoes>()->vezes;
    advance(0.25);
    EXPECT_NEAR(foto.localEulerAngles().z, 30, 1e-3);
    advance(0.2);
    EXPECT_EQ(foto.getComponent<RawImage>()->color, Color::fromBytes(255, 0, 0));
    advance(0.2);
    EXPECT_EQ(foto.getComponent<ContaAtivacoes>()->vezes, ativacoes + 1);
    // The sum covers two steps: 0.2 brings the start of the slide, 0.6 is its 0.5 of movement plus
    // 0.1 of delay. By then the Desativado step has run too and turned the picture white with an
    // alpha of 1 in 255, although its own Cor is still red.
    advance(0.2 + 0.6);
    EXPECT_EQ(foto.anchoredPosition(), (Vec2{300, -100}));
    EXPECT_EQ(foto.getComponent<RawImage>()->color, Color::fromBytes(255, 255, 255, 1));
    advance(0.2);
    EXPECT_TRUE(copiaAtual()->findChild("Quadros")->getComponent<AnimacoesSprite>()->enabled());
    advance(0.2);
    EXPECT_FALSE(foto.activeSelf());
}

TEST_F(HelpPanel, ClosingStopsTheScriptAndRemovesTheCopy) {
    ajuda->Infos.push_back(roteiro({texto("a"), texto("b")}));
    painel->setActive(true);
    advance(0.25);
    ASSERT_NE(copiaAtual(), nullptr);
    ajuda->Fechar();
    engine.runFrame();
    EXPECT_FALSE(painel->activeSelf());
    EXPECT_EQ(copiaAtual(), nullptr);
    EXPECT_EQ(painel->findChild("Copia"), nullptr);
}

TEST_F(HelpPanel, ShowingAgainReplacesTheCopyOfAnInterruptedPass) {
    ajuda->Infos.push_back(roteiro({texto("a"), texto("b", 3)}));
    painel->setActive(true);
    // At 0.5 seconds step "b" has run and its 3 second pause is under way, so hiding breaks the
    // pass in the middle. Showing the panel again has to begin at "a".
    advance(0.5);
    painel->setActive(false);
    painel->setActive(true);
    engine.runFrame();
    std::size_t copias = 0;
    for (SceneObject* filho : painel->children()) {
        copias += filho->name() == "Copia" ? 1 : 0;
    }
    EXPECT_EQ(copias, 1U);
    advance(0.25);
    EXPECT_EQ(passo(), "a");
}

TEST_F(HelpPanel, LessonWithoutAScriptShowsOnlyTheTitle) {
    ajuda->Infos.push_back(roteiro({texto("a")}));
    // Only index 0 has a script. Index 6 gets its title, 6 + 1 = 7, and a log entry in place of a
    // copy.
    UteisDidaticos::GuardaNumJogoAtual = 6;
    painel->setActive(true);
    advance(0.5);
    EXPECT_EQ(titulo_->text, "Lesson 7");
    EXPECT_EQ(copiaAtual(), nullptr);
    EXPECT_TRUE(Log::contains("no script 6"));
}

} // namespace
} // namespace lumora::app
