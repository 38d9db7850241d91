/*
 * Steps a raw image through a list of textures on a timer. Enabling can first refill the list from
 * the current lesson's resource folder and show its first frame; it then starts a routine that
 * waits before each step. That routine reads the list, the interval and Loop anew as it goes, so
 * changes reach a running sequence.
 */
#include "app/anim/AnimacoesSprite.h"

#include "app/lessons/UteisDidaticos.h"
#include "app/shell/InfosControle.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace lumora::app {

std::string AnimacoesSprite::pastaDeQuadros(int lesson) { return "Imagens/Marlin_Numeros/" + std::to_string(lesson); }

std::string AnimacoesSprite::framePath(int lesson, int index) {
    return pastaDeQuadros(lesson) + "/" + std::to_string(lesson) + "_" + std::to_string(index);
}

void AnimacoesSprite::onEnabled() {
    // A frame routine left running by switching the component off and on would count on
    // beside the new one.
    stopAllRoutines();
    if (!Imagem) {
        Log::error("AnimacoesSprite on " + object().path() + " has no raw image (Imagem) to show its frames");
        return;
    }
    if (BuscaImagemAutomatica) {
        loadLessonFrames();
    }
    startRoutine(run());
}

void AnimacoesSprite::loadLessonFrames() {
    // The stored number counts from 0, the folders from 1: a stored 0 loads
    // "Imagens/Marlin_Numeros/1/1_0" first.
    const int lesson = UteisDidaticos::GuardaNumJogoAtual + 1;
    Resources& resources = engine().resources();
    // A negative NumImagens would turn into a huge size without the max; it gives an empty list
    // instead.
    SequenciaImg.assign(static_cast<std::size_t>(std::max(NumImagens, 0)), nullptr);
    for (int i = 0; i < NumImagens; ++i) {
        SequenciaImg[static_cast<std::size_t>(i)] = resources.load<Texture>(framePath(lesson, i));
    }
    show(0);
    if (InfosControle::LivroEscolhido == 76) {
        Imagem->setNativeSize();
    }
}

void AnimacoesSprite::show(int index) {
    RawImage* screen = Imagem.get();
    if (screen == nullptr) {
        return;
    }
    const bool inList = index >= 0 && static_cast<std::size_t>(index) < SequenciaImg.size();
    screen->texture = inList ? SequenciaImg[static_cast<std::size_t>(index)] : nullptr;
}

Routine AnimacoesSprite::run() {
    while (true) {
        co_await wait(TempoAnimacao);
        if (contador >= 0 && static_cast<std::size_t>(contador) < SequenciaImg.size()) {
            show(contador);
            ++contador;
            continue;
        }
        // With three frames and contador 0, the ticks show 0, 1, 2, 0; a loop then repeats that.
        // An empty list comes here at every tick.
        contador = 0;
        show(0);
        if (!Loop) {
            TerminouAnimacao.invoke();
            co_return;
        }
    }
}

} // namespace lumora::app
