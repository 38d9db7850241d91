/*
 * Leads from a held button to a sum and from there to the panel. Each press starts a hold routine
 * with its own number from toque_, and the next press or release changes that number, which ends
 * the routine at its next check. A full hold builds the sum, and answers count only while Pergunta
 * is active.
 */
#include "app/progress/PortaoResponsaveis.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

#include <algorithm>

namespace lumora::app {

void PortaoResponsaveis::onStart() {
    setActive(Pergunta, false);
    setActive(Painel, false);
    enche(0);
    avisa(AvisoSegurar);
}

void PortaoResponsaveis::enche(float parte) {
    if (Image* barra = BarraSegurar.get()) {
        barra->fillAmount = std::clamp(parte, 0.0F, 1.0F);
    }
}

void PortaoResponsaveis::avisa(const std::string& texto) {
    if (Text* aviso = TxtAviso.get()) {
        aviso->text = texto;
    }
}

void PortaoResponsaveis::Pressiona() {
    if (SceneObject* pergunta = Pergunta.get(); pergunta != nullptr && pergunta->activeSelf()) {
        return;
    }
    startRoutine(segura(++toque_));
}

void PortaoResponsaveis::Solta() {
    ++toque_;
    // With the sum open the bar stays full after the release; Responde empties it.
    if (SceneObject* pergunta = Pergunta.get(); pergunta == nullptr || !pergunta->activeSelf()) {
        enche(0);
    }
}

Routine PortaoResponsaveis::segura(int toque) {
    const double inicio = engine().time().gameTime;
    while (toque == toque_) {
        const double passou = engine().time().gameTime - inicio;
        // 1.5 seconds of a 3-second hold fill half the bar.
        enche(static_cast<float>(passou / tempoSegurar));
        if (passou >= tempoSegurar) {
            montaConta();
            co_return;
        }
        co_await nextFrame();
    }
}

void PortaoResponsaveis::montaConta() {
    // The upper bound is excluded: a is 3 to 9 and b is 2 to 9, so the answer lies between 5 and
    // 18.
    const int a = Random::range(3, 10);
    const int b = Random::range(2, 10);
    resposta_ = a + b;
    opcoes_[0] = resposta_;
    // Three other numbers near the answer, all different and above zero.
    for (std::size_t i = 1; i < opcoes_.size(); ++i) {
        int candidato = 0;
        do {
            // Offsets run from -4 to 4. Zero repeats the answer in slot 0 and is drawn again,
            // which leaves eight offsets for three slots, so a free number always remains.
            candidato = resposta_ + Random::range(-4, 5);
        } while (candidato <= 0 || std::find(opcoes_.begin(), opcoes_.begin() + static_cast<long>(i), candidato) !=
                                       opcoes_.begin() + static_cast<long>(i));
        opcoes_[i] = candidato;
    }
    for (std::size_t i = 0; i + 1 < opcoes_.size(); ++i) {
        // Each place swaps with itself or a later one. The answer is found again by its value in
        // resposta_, not by its place.
        std::swap(opcoes_[i], opcoes_[static_cast<std::size_t>(Random::range(static_cast<int>(i), 4))]);
    }
    if (Text* conta = TxtConta.get()) {
        conta->text = std::to_string(a) + " + " + std::to_string(b) + " = ?";
    }
    for (std::size_t i = 0; i < opcoes_.size(); ++i) {
        if (Text* opcao = TxtOpcoes[i].get()) {
            opcao->text = std::to_string(opcoes_[i]);
        }
    }
    setActive(Pergunta, true);
    avisa(AvisoConta);
}

void PortaoResponsaveis::Responde(int opcao) {
    SceneObject* pergunta = Pergunta.get();
    if (pergunta == nullptr || !pergunta->activeSelf() || opcao < 0 || opcao >= static_cast<int>(opcoes_.size())) {
        return;
    }
    setActive(Pergunta, false);
    enche(0);
    if (opcoes_[static_cast<std::size_t>(opcao)] != resposta_) {
        avisa(AvisoErro);
        return;
    }
    setActive(Painel, true);
    object().setActive(false);
}

} // namespace lumora::app
