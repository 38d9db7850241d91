/*
 * Sounds share one player, so a new one replaces the old; with no player set, a play request is
 * logged and dropped.
 */
#include "app/shell/Som.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace lumora::app {

void Som::TocaSomResource(const std::string& audio) {
    AudioPlayer* player = audioSourceEstatico.get();
    if (player == nullptr) {
        Log::warning("Som: no shared player for " + audio);
        return;
    }
    // Stops the old sound while the player still holds its clip.
    ParaSom();
    auto clip = Engine::current().resources().load<AudioClip>(audio);
    Log::info("Som: " + audio);
    player->clip = clip;
    player->play();
}

void Som::ParaSom() {
    if (AudioPlayer* player = audioSourceEstatico.get(); player != nullptr && player->isPlaying()) {
        player->stop();
    }
}

} // namespace lumora::app
