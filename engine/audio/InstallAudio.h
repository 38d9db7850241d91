#pragma once

#include "engine/core/Engine.h"

namespace lumora {

class ComponentRegistry;

// Provides the AudioOutput (a real device when asked and present, silent otherwise), loads
// clips as resources (.wav, .ogg) and keeps the mixer on the engine's game clock each frame.
void installAudio(Engine& engine, bool wantDevice);
void registerAudioTypes(ComponentRegistry& registry);

} // namespace lumora
