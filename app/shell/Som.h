#pragma once

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

#include <string>

namespace lumora::app {

// The sound player every screen shares: the last Som to start makes its player the shared one.
class Som : public Component {
public:
    Handle<AudioPlayer> audioSource;
    static inline Handle<AudioPlayer> audioSourceEstatico;

    void onStart() override { audioSourceEstatico = audioSource; }

    // Plays the sound at resource path `audio` on the shared player, stopping what it played.
    static void TocaSomResource(const std::string& audio);
    static void ParaSom();

    static void describe(TypeTable<Som>& t) { t.field("audioSource", &Som::audioSource); }
};

} // namespace lumora::app
