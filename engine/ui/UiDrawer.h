#pragma once

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextStyle.h"
#include "engine/ui/UiTree.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumora {

class Graphic;
class Image;
class RawImage;
class Text;

struct UiDrawOptions {
    std::filesystem::path fontFolder;  // where a Text's relative font name is looked up
    std::filesystem::path defaultFont; // for texts that name no font
    std::vector<std::filesystem::path> fallbackFonts; // for glyphs a text's font lacks
    Color clearColor = Color::black();
};

// Draws each frame: clears it, draws the canvases behind the world, lets the world draw
// (drawWorld: camera images, 3D objects, strokes), then the other canvases; canvases in sort
// order with their graphics in hierarchy order, each as a quad over its rectangle in its colour,
// clipped to the scroll views it lies in. Runs as the draw stage.
class UiDrawer {
public:
    UiDrawer(Engine& engine, Renderer& renderer, UiDrawOptions options);

    // Fits the canvases to the screen and lists what to draw: the layout stage, every frame,
    // drawn or not.
    void layOut();
    // Draws a frame as last laid out: the draw stage.
    void drawLaidOut();
    // Both, for drawing outside the frame loop.
    void drawFrame();
    // Where frames do not wait for the workers (a window), the first frames of a new scene are
    // not drawn, the last frame staying on screen, while its pictures are resized to the sizes
    // it lays them out at on workers, for at most a tenth of a second: so that the first frame
    // does not resize them all itself. Draws a frame so held back now.
    void drawIfHeldBack();

    std::function<void()> drawWorld;
    const UiTree& tree() const { return tree_; }

private:
    // Draws items [first, last) of the tree into the frame under way.
    void drawItems(std::size_t first, std::size_t last);
    // Each draws the graphic moved by `offset` (screen units) in `colour`.
    void drawGraphic(const Graphic& g, Vec2 offset, Color colour);
    void drawImage(const Image& image, Vec2 offset, Color colour);
    void drawRawImage(const RawImage& image, Vec2 offset, Color colour);
    void drawText(const Text& text, Vec2 offset, Color colour);
    void drawSingleLine(const Text& text, const Quad& field, Color colour);
    // across: the caret's left edge and width as fractions of the field's width.
    void drawCaret(const Quad& field, Vec2 across, float fieldHeight, Color colour);
    void useClip(int clip);
    // True while the frame is held back for the active scene's resized pictures.
    bool holdBack();
    const std::filesystem::path& fontFor(const std::string& name);

    Engine& engine_;
    Renderer& renderer_;
    UiDrawOptions options_;
    UiTree tree_;
    int clip_ = -1;
    const Scene* shown_ = nullptr; // the scene drawn last, or held back for
    std::chrono::steady_clock::time_point holdUntil_{};
    bool heldBack_ = false; // this frame's drawing
    TextStyle style_;
    std::unordered_map<std::string, std::filesystem::path> fonts_;
};

} // namespace lumora
