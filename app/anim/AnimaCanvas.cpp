#include "app/anim/AnimaCanvas.h"

#include "app/anim/FrameOrder.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <stdexcept>

namespace lumora::app {

void AnimaCanvas::onEnabled() {
    // A run left from before (the component switched off and on, or this called by an event)
    // would go on beside the new one, flipping frames twice as fast.
    stopAllRoutines();
    RawImage* own = getComponent<RawImage>();
    Tocador = own != nullptr ? own->handleAs<RawImage>() : Handle<RawImage>();
    rodando = false;
    loadFrames();
    if (IniciaAutomaticamente) {
        Inicia();
    }
}

void AnimaCanvas::loadFrames() {
    Resources& resources = engine().resources();
    std::vector<std::string> paths = resources.listFolder<Texture>(pastaNoResources);
    FrameOrder::sort(paths);
    sprites.clear();
    for (const auto& path : paths) {
        if (auto picture = resources.load<Texture>(path)) {
            sprites.push_back(std::move(picture));
        }
    }
    framesLoaded_ = true;
}

void AnimaCanvas::Inicia() {
    if (rodando) {
        return;
    }
    pausado = false;
    para = false;
    startRoutine(run());
    if (!tocaSom) {
        return;
    }
    if (auto* player = getComponent<AudioPlayer>()) {
        player->play();
    } else {
        Log::error("AnimaCanvas on " + object().path() + " has no audio player for tocaSom");
    }
}

void AnimaCanvas::Pausa(bool sim) {
    pausado = sim;
}

void AnimaCanvas::Para() {
    para = true;
}

Routine AnimaCanvas::run() {
    while (!framesLoaded_) {
        co_await wait(1);
        Log::info("null");
    }
    rodando = true;
    if (SceneObject* indicator = Carrega.get()) {
        indicator->setActive(false);
    }
    for (std::size_t i = 0; i < sprites.size();) {
        if (para) {
            break;
        }
        if (!pausado) {
            RawImage* screen = Tocador.get();
            if (screen == nullptr) {
                throw std::runtime_error(object().path() + " has no raw image to show its frames");
            }
            screen->texture = sprites[i];
            ++i;
        }
        co_await wait(velocidade);
    }
    // A looping pass over no frames would start the next one at once, without end.
    const bool again = Loop && !para && !sprites.empty();
    if (Loop && sprites.empty()) {
        Log::error("AnimaCanvas on " + object().path() + " has no frames in \"" + pastaNoResources +
                   "\"; it does not loop");
    }
    if (again) {
        startRoutine(run());
    } else {
        rodando = false;
        engine().resources().clearCache(); // drops what nothing holds any more
    }
    Log::info("Fim animação.");
    ExecutarNoFim.invoke();
}

} // namespace lumora::app
