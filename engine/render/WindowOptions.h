#pragma once

#include <string>

namespace lumora {

// Default: the platform's accelerated renderer with vsync. Software: SDL's CPU renderer
// presenting through the window surface (machines without a GPU driver).
enum class RendererKind { Default, Software };

// Width 0 or height 0: the largest 16:9 window that fits the display's usable area (the desktop
// less its panels and the window's own borders), centred.
struct WindowOptions {
    std::string title = "Lumora";
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    RendererKind kind = RendererKind::Default;
};

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The largest size of ratioWidth:ratioHeight within the area, in whole pixels; {0, 0} for an empty area.
PixelSize largestWithin(PixelSize area, int ratioWidth = 16, int ratioHeight = 9);

} // namespace lumora
