#pragma once

#include "engine/core/Color.h"
#include "engine/core/FrameCapture.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "engine/render/ColorBytes.h"
#include "engine/render/DirtyRegion.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImagePixels.h"
#include "engine/render/SpareBuffer.h"
#include "engine/render/PixelBox.h"
#include "engine/render/Quad.h"
#include "engine/render/Texture.h"
#include "engine/render/Vertex.h"
#include "engine/render/WindowOptions.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace lumora {

class TextRenderer;

// Draws frames with SDL's renderer, in a window or headless into memory, through the same
// drawing code. Every position is in screen space: pixels, origin at the bottom-left, y up;
// toPixels() is the one place that turns them into SDL's top-left pixel space.
// Alpha blending is always on (an opaque picture drawn opaque is simply copied). On a software
// renderer, upright pictures are blended straight into the frame's memory from the texture's
// own memory (the one copy of a picture it keeps), or from resized copies kept with the texture
// when drawn at another size, and the frame is kept from one to
// the next: a frame's drawing calls are recorded and, at its end, compared with the last
// frame's, and only where they differ is the frame cleared, drawn again and shown. Calls
// hidden there under an opaque picture or fill drawn later are skipped. Main thread only.
class Renderer {
public:
    // nullptr (and a log line) when no window can be opened. The Default kind falls back to the
    // software renderer when the platform has no accelerated one.
    static std::unique_ptr<Renderer> createWindow(const WindowOptions& options);
    // SDL's software renderer drawing into memory; needs no display, never presents.
    static std::unique_ptr<Renderer> createHeadless(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    Renderer(Renderer&&) = delete;
    Renderer& operator=(Renderer&&) = delete;

    bool headless() const { return window_ == nullptr; }
    // Seconds between two refreshes of the window's display; a 60 Hz refresh when unknown or headless.
    double refreshSeconds() const;
    // The SDL renderer in use ("software", "opengl", ...).
    std::string backendName() const;
    // The window, for the input layer; nullptr headless.
    SDL_Window* window() const { return window_; }
    int width() const;
    int height() const;
    // Headless: a new canvas of this size; every texture made so far keeps working. Window:
    // asks the window for this size; width() and height() follow what the window really gets.
    void resize(int width, int height);

    // Clears the whole frame; the clip stack starts empty.
    void beginFrame(Color clear);
    // Window: shows the frame. Headless: finishes every queued drawing command.
    void endFrame();
    // Software renderer: draw and show only what changed since the last frame (the default),
    // or every frame whole.
    void setPartialRedraw(bool on);
    // The next frame is drawn and shown whole (the window was uncovered, say).
    void invalidate() { redrawAll_ = true; }
    // The areas the last frame drew again (the whole frame when drawn whole); pixel space.
    const std::vector<PixelBox>& redrawnAreas() const { return dirty_.boxes(); }

    // Drawing is limited to the intersection of all pushed rectangles (screen space).
    void pushClip(const Rect& screenRect);
    void popClip();

    // One texture per file while it is in use; nullptr (and a log line) for a missing or corrupt file.
    std::shared_ptr<Texture> loadTexture(const std::filesystem::path& file);
    // The same from the file's picture decoded already by decodePicture (unused when the file's
    // texture is in use).
    std::shared_ptr<Texture> loadTexture(const std::filesystem::path& file, const std::shared_ptr<SDL_Surface>& decoded);
    // Loaded pictures the last frame drawn did not show (left out, or hidden under opaque ones)
    // let all their pixels go; one drawn again is read from its file again, and loading its file
    // once more with decoded pixels gives them back. A screen covered by a loading panel so
    // costs only what the panel shows while the next scene's pictures decode. Only where frames
    // are kept for partial redraws (software), which is what tells what the last one showed.
    void shedUnseen();
    // False for a picture shedUnseen let go of and nothing has read since.
    static bool holdsPixels(const Texture& texture) { return !texture.shed_; }
    // Reads and decodes a picture file into the pixel format textures are made from; any thread.
    // nullptr (and a log line) for a missing or corrupt file.
    static std::shared_ptr<SDL_Surface> decodePicture(const std::filesystem::path& file);
    // A picture made in memory (RGBA, rows from the top, width * height * 4 bytes) that
    // updateTexture can refresh every frame, e.g. live camera images.
    std::shared_ptr<Texture> createTexture(int width, int height, std::span<const std::uint8_t> rgba,
                                           std::string name = "");
    // Throws std::invalid_argument for a loaded picture or a wrong number of bytes.
    void updateTexture(Texture& texture, std::span<const std::uint8_t> rgba);
    // A texture with a copy of an SDL surface's pixels (any format).
    std::shared_ptr<Texture> textureFromSurface(SDL_Surface& surface, std::string name);
    // The picture memory of every texture still in use, resized copies included.
    std::size_t textureBytes() const;

    // `source` is in texture pixels with the origin at the texture's bottom-left corner;
    // `tint` multiplies the texture's colours and alpha.
    void drawTexture(const Texture& texture, const Rect& source, const Quad& destination,
                     Color tint = Color::white());
    void fillQuad(const Quad& quad, Color color);
    // Triangles: three indices each into `vertices`, or, with no indices, the vertices taken
    // three at a time. texture may be null for plain colour.
    void drawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                      std::span<const int> indices = {});

    // Software renderer: starts making, on worker threads, the resized copy that drawing this
    // loaded picture there would draw from, unless it is kept already, so that a new scene's
    // first frame need not resize its pictures itself. resizesArriving keeps the copies with
    // their pictures.
    void prepareResized(const Texture& texture, const Rect& source, const Quad& destination);
    // Keeps the copies made so far; true while some are still being made. wait: until all are.
    bool resizesArriving(bool wait);

    // Text drawing with this renderer's fonts and text cache.
    TextRenderer& text();

    // Reads the frame drawn so far: call after drawing and before endFrame() (a window's frame
    // is gone once presented). Rows from the top.
    ImagePixels readPixels();
    // Saves the frame drawn so far as a PNG that appears whole or not at all.
    bool capturePng(const std::filesystem::path& file, PngEncoding encoding = PngEncoding::Compact);
    // Copies the frame drawn so far and returns the work that converts and saves it as capturePng
    // does, for any thread; the work returns false when the frame could not be read.
    std::function<bool()> grabPng(const std::filesystem::path& file, PngEncoding encoding);
    // Hands the finished frame to `take` at the next endFrame(), before it is shown (an empty
    // picture when it cannot be read back).
    void captureAtEndOfFrame(std::function<void(const ImagePixels&)> take);
    // One pixel of the frame drawn so far, at SDL pixel coordinates: (0, 0) is the TOP-left.
    Color readPixel(int x, int y);

    // Screen space to SDL pixel space, with the height of the frame under way.
    Vec2 toPixels(Vec2 screen) const;

private:
    struct Scratch;
    struct ResizeJob;
    struct Resizes;
    // An upright picture drawn straight into the frame's memory: which texture pixels land where
    // (before the clip), from a resized copy when the sizes differ.
    struct DirectPlan {
        PixelBox source; // texture pixels, rows from the top
        PixelBox target; // frame pixels
        bool scaled = false;
    };

    Renderer(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface);
    // Headless: draws into a new canvas of this size, moving every live texture over.
    void bindCanvas(int width, int height);
    std::shared_ptr<Texture> makeTexture(int width, int height, std::string name, bool streaming);
    void storePixels(Texture& texture, const std::uint32_t* argb, int pitchPixels);
    std::optional<DirectPlan> planDirect(const Texture& texture, const Rect& source, const Quad& destination) const;
    void blitDirect(const Texture& texture, const DirectPlan& plan, ColorBytes tint);
    // A picture whose destination is a parallelogram, mapped onto it straight in the frame's
    // memory; false (nothing drawn) where that cannot be done and triangles draw it.
    bool blitParallelogram(const Texture& texture, const Rect& source, const Quad& destination, ColorBytes tint);
    // Each draws into the frame now, within activeClip_.
    void paintPicture(const Texture& texture, const Rect& source, const Quad& destination, Color tint);
    void paintFill(const Quad& quad, Color color);
    void paintGeometry(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);
    void paint(const DrawCommand& command);
    // False while a kept frame is recorded: the call is kept to draw at the end of the frame.
    bool drawsNow(DrawCommand command, std::span<const Vertex> vertices = {}, std::span<const int> indices = {});
    void measure(DrawCommand& command, std::span<const Vertex> vertices) const;
    PixelBox roughBox(std::span<const Vec2> corners) const;
    PixelBox fillBox(const Quad& quad) const;
    // Draws the recorded frame where it changed; the calls after it draw at once.
    void resolve();
    void redraw(const PixelBox& area);
    void clearArea(const PixelBox& area);
    // Fills pixels of the software frame with a colour as they are, without blending.
    void fillDirect(const PixelBox& area, Color color);
    // Lays a translucent colour over pixels of an ARGB8888 software frame.
    void blendFillDirect(SDL_Surface& frame, const PixelBox& area, ColorBytes color);
    void useClip(const PixelBox& box);
    void present();
    // Whether `copy` is `source` of its picture resized to width x height.
    static bool isCopyOf(const Texture::ScaledCopy& copy, const PixelBox& source, int width, int height);
    // Fills a copy's pixels, already sized, from its picture's.
    static void resample(Texture::ScaledCopy& copy, const std::uint32_t* pixels, int pitch);
    // The resized copy of that part of the picture at that size, made already; nullptr if none.
    static Texture::ScaledCopy* findCopy(const Texture& texture, const PixelBox& source, int width, int height);
    // The same, as the one drawn last.
    static Texture::ScaledCopy* keptCopy(const Texture& texture, const PixelBox& source, int width, int height);
    // Makes it from the picture's own pixels, letting go of copies not drawn lately.
    static Texture::ScaledCopy& makeCopy(const Texture& texture, const std::uint32_t* pixels, int pitch,
                                         const PixelBox& source, int width, int height);
    // Lets go of the copies least recently drawn that a new one of this size leaves no room for;
    // the memory of the last one let go, for reuse.
    static std::vector<std::uint32_t> makeRoom(const Texture& texture, int width, int height);
    // A picture's own pixels, read again from its file if it let them go; nullptr (and a log
    // line) when they cannot be had. `drawn`: drawn as they are, not only to be resized.
    SDL_Texture* ownPixels(const Texture& texture, bool drawn);
    // A shed or dropped picture's own pixels from its file decoded again; false if they do not fit.
    bool restorePixels(const Texture& texture, const std::shared_ptr<SDL_Surface>& decoded);
    // Into visible_, from the top down: the calls of `list` that show in `area`.
    void findVisible(const DrawList& list, const PixelBox& area);
    bool hiddenBox(const PixelBox& box) const; // under one of occluders_
    // Large loaded pictures drawn only through resized copies, and not read for a while, let
    // their own pixels go: a picture shown smaller costs only what is seen of it.
    void dropUnreadPixels();
    static SDL_Texture* newHandle(SDL_Renderer* renderer, int width, int height, bool lockable);
    SDL_Surface* frameSurface() const;
    void applyClip();
    const Texture& checkOwned(const Texture& texture, const char* operation) const;

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Surface* surface_; // headless: the memory the software renderer draws into
    bool software_ = false;
    int pixelHeight_ = 0; // the frame's height, read once per frame for the y flip
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::vector<Rect> clips_;
    std::vector<std::function<void(const ImagePixels&)>> captures_;
    // The memory of the last frame read back for a screenshot, for the next one; let go once
    // some frames are drawn without one.
    std::shared_ptr<SpareBuffer> spareFrame_ = std::make_shared<SpareBuffer>();
    int framesSinceGrab_ = 0;
    bool clipEmpty_ = false;
    PixelBox clipBox_; // the top clip in pixels, while clips_ is not empty
    PixelBox frameBox_;   // the frame under way
    PixelBox activeClip_; // where drawing lands now: the clip inside the frame
    // The kept frame: what the last frame drew and what this one draws so far.
    bool partialRedraw_ = true;
    bool recording_ = false; // a kept frame is under way
    bool resolved_ = false;  // ... and already drawn; further calls draw at once
    bool redrawAll_ = true;
    Color clear_;
    DrawList drawn_;
    DrawList recorded_;
    DirtyRegion dirty_;
    const SDL_Surface* drawnOn_ = nullptr;
    PixelBox drawnBox_;
    Color drawnClear_;
    std::vector<std::size_t> visible_;
    std::vector<PixelBox> occluders_;
    // Loaded pictures by file, while something holds them; a picture let go is loaded anew.
    std::unordered_map<std::string, std::weak_ptr<Texture>> loaded_;
    std::vector<std::weak_ptr<Texture>> textures_; // every texture made, to move on resize
    std::size_t sweepTexturesAt_ = 64;
    std::uint64_t frames_ = 0; // frames ended
    // Own pixels unread for this many frames are let go, one picture every few frames.
    static constexpr std::uint64_t unreadFrames = 60;
    static constexpr std::uint64_t dropEveryFrames = 8;
    static constexpr std::size_t droppedBytes = std::size_t{1} << 20; // smaller pictures are kept whole
    std::unique_ptr<Scratch> scratch_;
    std::unique_ptr<Resizes> resizes_;
    std::unique_ptr<TextRenderer> text_;
};

} // namespace lumora
