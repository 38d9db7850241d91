#pragma once

namespace lumora {

enum class Orientation { Landscape, Portrait };

// The screen the app draws on: its size in pixels, its orientation. The window or the
// headless player sets it; canvases and cameras read it.
struct Screen {
    int width = 1920;
    int height = 1080;
    Orientation orientation = Orientation::Landscape;
    float dpi = 160;

    float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0F; }
};

} // namespace lumora
