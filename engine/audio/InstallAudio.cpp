#include "engine/audio/InstallAudio.h"

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/data/ComponentRegistry.h"

namespace lumora {

void installAudio(Engine& engine, bool wantDevice) {
    std::shared_ptr<AudioOutput> output = AudioOutput::create(wantDevice);
    engine.provide(output);
    engine.resources().registerLoader<AudioClip>(
        {".wav", ".ogg"},
        [raw = output.get()](const std::filesystem::path& file, const std::string& /*path*/) {
            return raw->loadClip(file);
        });
    // Before the frame's hooks and routines, so that a clip started this frame starts now.
    engine.addStageHandler(FrameStage::Input, [&engine, raw = output.get()] { raw->update(engine.time().gameTime); });
}

void registerAudioTypes(ComponentRegistry& registry) { registry.add<AudioPlayer>("AudioPlayer"); }

} // namespace lumora
