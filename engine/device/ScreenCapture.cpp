/*
 * Queues a screen capture with the renderer, whose callback later writes the PNG and reports the
 * result.
 */
#include "engine/device/ScreenCapture.h"

#include "engine/core/Engine.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace lumora {

void RendererScreenCapture::capture(const std::filesystem::path& folder, const std::string& stem, Done done) {
    engine_.lookAtFrame();
    // Folder and stem are captured by value because the callback can outlive this call's
    // arguments. An unreadable frame still reaches done, with an empty result.
    renderer_.captureAtEndOfFrame([folder, stem, done = std::move(done)](const ImagePixels& frame) {
        std::optional<std::filesystem::path> saved;
        if (frame.empty()) {
            Log::error("screen capture " + stem + ": the frame could not be read back");
        } else {
            saved = writeNewFile(folder, stem, ".png",
                                 [&frame](const std::filesystem::path& partial) { return frame.savePng(partial); });
        }
        if (saved) {
            Log::info("screen saved as " + saved->string());
        }
        if (done) {
            done(saved);
        }
    });
}

} // namespace lumora
