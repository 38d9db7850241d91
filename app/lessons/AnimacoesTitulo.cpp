/*
 * Plays a scripted demonstration in a loop. onEnabled picks the script number and starts
 * ChamaAnimacao, which makes a copy of the game under the panel, hands the steps one by one to
 * aplicaPasso and destroys the copy before the next pass. The handle jogo links the parts: through
 * it the running pass, a new showing and Fechar all find the copy to remove.
 */
#include "app/lessons/AnimacoesTitulo.h"

#include "app/anim/Animacoes.h"
#include "app/anim/AnimacoesSprite.h"
#include "app/lessons/UteisDidaticos.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace lumora::app {

void AnimacoesTitulo::onEnabled() {
    // A pass cut short by hiding the panel left its copy behind; the new pass brings its own.
    if (SceneObject* anterior = jogo.get()) {
        anterior->destroy();
    }
    // RA wins over Manual, and both return before the title is touched.
    if (RA) {
        startRoutine(ChamaAnimacao(NumRA));
        return;
    }
    if (Manual) {
        startRoutine(ChamaAnimacao(0));
        return;
    }
    startRoutine(ChamaAnimacao(UteisDidaticos::GuardaNumJogoAtual));
    if (SceneObject* titulo = scene()->find("TxtTitulo")) {
        if (auto* texto = titulo->getComponent<Text>()) {
            // The stored number counts from zero, so 0 reads "Lesson 1".
            texto->text = "Lesson " + std::to_string(UteisDidaticos::GuardaNumJogoAtual + 1);
        }
    }
}

// Runs until it is stopped from outside or the copy cannot be made. The reference to the script is
// held across the waits, so Infos must not change while it plays.
Routine AnimacoesTitulo::ChamaAnimacao(int num) {
    if (num < 0 || static_cast<std::size_t>(num) >= Infos.size() ||
        Infos[static_cast<std::size_t>(num)].Jogo == nullptr) {
        Log::warning("help panel " + object().path() + ": no script " + std::to_string(num));
        co_return;
    }
    const ObjetosAnimacaos& roteiro = Infos[static_cast<std::size_t>(num)];
    for (;;) {
        SceneObject* instancia = instantiate(*roteiro.Jogo, &object());
        if (instancia == nullptr) {
            co_return; // logged with the template's problem
        }
        jogo = instancia->handle();
        co_await wait(pausaCurta);
        for (const InfoAnimacaoTitulos& passo : roteiro.Animacaoes) {
            aplicaPasso(passo);
            // A step of 1.5 with a TempoEspera of 0.5 holds the script for 2 seconds. With
            // TempoAnimacao 0 the TempoEspera is ignored and the short pause applies.
            co_await wait(passo.TempoAnimacao != 0
                              ? static_cast<double>(passo.TempoAnimacao + passo.TempoEspera)
                              : pausaCurta);
        }
        // This pause and the one after the copy is made keep the loop from spinning when a script
        // has no steps.
        co_await wait(pausaCurta);
        if (SceneObject* copia = jogo.get()) {
            copia->destroy();
        }
    }
}

// The target is looked up by name in the whole scene, not just in the copy, so a name used twice
// is ambiguous. The actions are independent flags applied in a fixed order, and one step may
// combine several.
void AnimacoesTitulo::aplicaPasso(const InfoAnimacaoTitulos& passo) {
    SceneObject* alvo = scene()->find(passo.NomeObjt);
    if (alvo == nullptr) {
        Log::warning("help panel " + object().path() + ": no active object " + passo.NomeObjt);
        return;
    }
    if (passo.Rotacao) {
        alvo->setLocalEulerAngles(passo.ValoresRotacao);
    }
    if (passo.AnimaTween) {
        SceneObject* controle = scene()->find("Controle");
        auto* animacoes = controle != nullptr ? controle->getComponent<Animacoes>() : nullptr;
        if (animacoes != nullptr) {
            animacoes->MudaJogo(alvo, passo.TempoEspera, passo.TempoAnimacao, passo.PosiAnimacaoTween.x,
                                passo.PosiAnimacaoTween.y, easeInOutBack);
        } else {
            Log::error("help panel: no Animacoes on a \"Controle\" object to slide " + passo.NomeObjt);
        }
    }
    auto* imagem = alvo->getComponent<RawImage>();
    if (passo.Ativado && imagem != nullptr) {
        imagem->color = passo.Cor;
    }
    if (passo.Desativado && imagem != nullptr) {
        imagem->color = Color::fromBytes(255, 255, 255, 1);
    }
    if (passo.AnimacaoAtivacao) {
        // Switching off and on again makes the object go through its activation anew, which
        // restarts what runs on being shown.
        alvo->setActive(false);
        alvo->setActive(true);
    }
    // Follows the restart above, so a step with both flags leaves the object hidden.
    if (passo.DesativaGO) {
        alvo->setActive(false);
    }
    if (passo.AnimacaoSprite) {
        if (auto* sprite = alvo->getComponent<AnimacoesSprite>()) {
            sprite->setEnabled(true);
        }
    }
    if (passo.Texto) {
        if (auto* texto = alvo->getComponent<Text>()) {
            texto->text = passo.StrTexto;
        }
    }
}

void AnimacoesTitulo::Fechar() {
    // The script stops first; otherwise the loop could make another copy after this one is gone.
    stopAllRoutines();
    if (SceneObject* copia = jogo.get()) {
        copia->destroy();
    }
    object().setActive(false);
}

} // namespace lumora::app
