/*
 * Plays the optional start sound from the hook that the scale routine calls after its delay; a
 * missing player throws before the tween exists.
 */
#include "app/anim/MBRTween.h"

#include "engine/audio/AudioPlayer.h"

#include <stdexcept>

namespace lumora::app {

void MBRTween::scaleTweenStarting() {
    if (!SomQuandoInicia) {
        return;
    }
    auto* player = getComponent<AudioPlayer>();
    if (player == nullptr) {
        throw std::runtime_error(object().path() + " has no audio player for SomQuandoInicia");
    }
    player->setClip(SomQuandoInicia);
    player->play();
}

} // namespace lumora::app
