/*
 * Loads the module once and keeps the result, so a failed load is not retried.
 */
#include "engine/camera/VideoIo.h"

#include "engine/core/RuntimeModule.h"

namespace lumora {

VideoIo* videoIo() {
    static VideoIo* const io =
        loadRuntimeModule<VideoIo>("liblumora_video_io.so", "lumora_video_io", "picture and video module");
    return io;
}

} // namespace lumora
