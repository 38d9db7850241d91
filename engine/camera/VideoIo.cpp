#include "engine/camera/VideoIo.h"

#include "engine/core/RuntimeModule.h"

namespace lumora {
namespace {
VideoIo* loadModule() {
    using Entry = VideoIo* (*)();
    auto entry = reinterpret_cast<Entry>(
        runtimeModuleEntry("liblumora_video_io.so", "lumora_video_io", "picture and video module"));
    return entry != nullptr ? entry() : nullptr;
}
} // namespace

VideoIo* videoIo() {
    static VideoIo* const io = loadModule();
    return io;
}

} // namespace lumora
