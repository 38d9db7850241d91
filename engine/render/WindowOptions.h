#pragma once

#include <string>

namespace lumora {

// Default: the platform's accelerated renderer with vsync. Software: SDL's CPU renderer
// presenting through the window surface (machines without a GPU driver).
enum class RendererKind { Default, Software };

struct WindowOptions {
    std::string title = "Lumora";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    RendererKind kind = RendererKind::Default;
};

} // namespace lumora
