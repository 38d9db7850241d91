/*
 * Draws pictures, filled quads and triangles through SDL onto a window or an in-memory canvas.
 * Draw calls between beginFrame and endFrame become a DrawCommand; drawsNow either has it painted
 * at once or records it, and resolve later compares the recorded list with the last frame's and
 * repaints only the boxes that differ. On a software canvas upright pictures and fills go straight
 * into the frame's memory, so SDL's queue is flushed before each such write. Textures from files
 * may lose their pixels and be read again through ownPixels, while worker threads make resized
 * copies that resizesArriving collects.
 */
#include "engine/render/Renderer.h"

#include "engine/core/BackgroundThread.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/render/PngDecode.h"
#include "engine/render/PngEncode.h"
#include "engine/render/SoftwareBlitter.h"
#include "engine/render/SurfacePtr.h"
#include "engine/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace lumora {
namespace {

// The software renderer blits ARGB8888 onto its ARGB8888 canvas without converting.
constexpr Uint32 textureFormat = SDL_PIXELFORMAT_ARGB8888;

// Drawn frames a screenshot's frame memory is kept for after the last screenshot (two seconds
// of a window's frames; a headless play draws little but its screenshots).
constexpr int keepSpareFrameFor = 120;

// Both create functions call this before they make a renderer, as SDL_CreateRenderer reads the
// batching hint at that moment. Batched draws wait in SDL's queue, which is why code that writes
// into the frame's memory itself has to call SDL_RenderFlush first.
void prepareLibraries() {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    IMG_Init(IMG_INIT_PNG);
}

// True only for an upright, unmirrored rectangle with some area; the comparisons are exact, with
// no slack. Corners (0,0), (10,0), (10,5), (0,5) pass. A mirrored one fails on c[1].x > c[0].x and
// one turned by half a circle fails as well, so both take the parallelogram or triangle path.
bool axisAligned(const Quad& q) {
    const auto& c = q.corners;
    return c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x && c[1].x > c[0].x &&
           c[3].y > c[0].y;
}

// How far (in pixels) a parallelogram's corners may be off one from the rounding of their projection.
constexpr float parallelogramSlack = 0.01F;

// The diagonals of a parallelogram share their middle, so opposite corners have equal sums. For
// (0,0), (10,2), (9,12), (-1,10) both sums are (9,12) and the gap is zero. Moving one corner by a
// whole pixel gives a gap of 1, far over the slack, and the quad is drawn as triangles.
bool parallelogram(const Quad& q) {
    const auto& c = q.corners;
    const Vec2 gap = (c[0] + c[2]) - (c[1] + c[3]);
    return std::abs(gap.x) <= parallelogramSlack && std::abs(gap.y) <= parallelogramSlack;
}

// Each side is widened before multiplying: 30000x30000 pixels take 3.6 billion bytes, more than an
// int holds.
std::size_t rgbaBytes(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

// Zero is refused like a negative size. Callers run this before they create anything, so there is
// nothing to undo when it throws.
void checkSize(const char* operation, int width, int height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument(std::string(operation) + ": the size must be positive, not " +
                                    std::to_string(width) + "x" + std::to_string(height));
    }
}

// Every texture's contents get a number of their own, so a frame can tell a picture that changed.
std::uint64_t nextStamp() {
    // The first stamp handed out is 1, which leaves 0 for drawGeometry to use when there is no
    // texture. One count serves every renderer, so two textures do not share a stamp even across
    // renderers.
    static std::uint64_t last = 0;
    return ++last;
}

// Stops at the first pixel whose top byte, the alpha, is not 255. The pitch is in pixels and may
// be larger than the width; what lies between the end of a row and the next one is not looked at.
bool opaqueArgb(const std::uint32_t* argb, int width, int height, int pitchPixels) {
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = argb + static_cast<std::ptrdiff_t>(y) * pitchPixels;
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24U) != 0xFFU) {
                return false;
            }
        }
    }
    return true;
}

// Starts at byte 3 and steps by 4, so it reads the alpha bytes alone of R, G, B, A pixels.
bool opaqueRgba(std::span<const std::uint8_t> rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 0xFF) {
            return false;
        }
    }
    return true;
}

// A texture's own pixels, locked to be read or written in place: the software renderer's
// streaming textures hand out their memory without copying it. Pitch in pixels.
class LockedPixels {
public:
    // SDL locks only streaming textures, so this fails for a static one; the holder has to test
    // the object before using data(). SDL gives the pitch in bytes and it is kept in pixels, 256
    // bytes becoming 64, because the pixels are handled as 32-bit words.
    explicit LockedPixels(SDL_Texture* texture) : texture_(texture) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
            pixels_ = static_cast<std::uint32_t*>(pixels);
            pitch_ = pitch / 4;
        }
    }
    // Unlocks only what was locked; a failed lock left pixels_ null.
    ~LockedPixels() {
        if (pixels_ != nullptr) {
            SDL_UnlockTexture(texture_);
        }
    }
    // A copy would unlock the same texture a second time.
    LockedPixels(const LockedPixels&) = delete;
    LockedPixels& operator=(const LockedPixels&) = delete;

    explicit operator bool() const { return pixels_ != nullptr; }
    std::uint32_t* data() const { return pixels_; }
    int pitch() const { return pitch_; }

private:
    SDL_Texture* texture_;
    std::uint32_t* pixels_ = nullptr;
    int pitch_ = 0;
};

SDL_Color sdlColor(const Color& color) {
    const auto c = ColorBytes::from(color);
    return {c.r, c.g, c.b, c.a};
}

// These factors stay on the SDL texture after the draw, so each SDL draw of a texture sets them
// afresh instead of relying on what the last one left.
void setTextureMod(SDL_Texture* texture, SDL_Color c) {
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
}

// A window without a size given: the largest 16:9 that the display's usable area holds with the
// window's borders, centred there. The borders are known only once the window manager has framed
// the shown window, so this runs again after the first showing.
void fitToDisplay(SDL_Window* window) {
    // SDL reports a negative display index on failure; max turns it into display 0, so the bounds
    // can still be asked for.
    SDL_Rect usable{};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        Log::warning(std::string("no display bounds (") + SDL_GetError() + "); the window keeps 1280x720");
        return;
    }
    // The sizes stay zero when SDL cannot tell the borders, and the window is then fitted as if it
    // had none.
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
    const int width = usable.w - left - right;
    const int height = usable.h - top - bottom;
    const PixelSize size = largestWithin({width, height});
    if (size.width <= 0) {
        return;
    }
    // Positions name the corner of the window's inside, so left and top are added to keep the
    // borders on the display. With a usable area of 1920x1040 at (0,0) and a 30 pixel title bar,
    // 1920x1010 is left: the size becomes 1795x1010, placed at x = (1920 - 1795) / 2 = 62 and y =
    // 30.
    SDL_SetWindowSize(window, size.width, size.height);
    SDL_SetWindowPosition(window, usable.x + left + (width - size.width) / 2,
                          usable.y + top + (height - size.height) / 2);
}

} // namespace

// Compares area.width * ratioHeight with area.height * ratioWidth to find which side limits the
// size, without dividing first. For 1000x1000 at 16:9 these are 9000 and 16000, so the width
// limits and the height is 9000 / 16 = 562, cut down. For 1920x1080 both are 17280 and the area
// comes back whole. An area or ratio that is not positive gives an empty size, which fitToDisplay
// takes as a reason to leave the window alone.
PixelSize largestWithin(PixelSize area, int ratioWidth, int ratioHeight) {
    if (area.width <= 0 || area.height <= 0 || ratioWidth <= 0 || ratioHeight <= 0) {
        return {};
    }
    // Whole multiples of the ratio where they fit, so 1920x1080 stays exact; else the widest fit.
    const long long byWidth = static_cast<long long>(area.width) * ratioHeight;
    const long long byHeight = static_cast<long long>(area.height) * ratioWidth;
    if (byWidth <= byHeight) {
        return {area.width, static_cast<int>(byWidth / ratioWidth)};
    }
    return {static_cast<int>(byHeight / ratioHeight), area.height};
}

// Holds the SDL vertices that paintGeometry builds. It is cleared and refilled on each call, so
// the memory carries over from one call to the next.
struct Renderer::Scratch {
    std::vector<SDL_Vertex> vertices;
};

// Resized copies made ahead on workers: the jobs queued, and those the workers are on.
struct Renderer::ResizeJob {
    // Keeps the texture object alive while a worker reads its pixels. That alone does not keep the
    // pixels: code that destroys a texture's handle must first make sure no job reads from it, as
    // dropUnreadPixels, shedUnseen and bindCanvas do.
    std::shared_ptr<const Texture> texture;
    const std::uint32_t* pixels; // the picture's own
    int pitch;
    Texture::ScaledCopy copy; // the worker fills its pixels
};

// Jobs go from queued to running in start(), and from there into their textures' scaled_ lists in
// resizesArriving. New requests join queued only, so the running vector keeps its place in memory
// while workers index into it.
struct Renderer::Resizes {
    std::vector<ResizeJob> queued;
    std::vector<ResizeJob> running; // left alone by the main thread while workers run
    // The index of the next job to take; workers raise it atomically, so no two of them get the
    // same job.
    std::atomic<std::size_t> next = 0;
    std::vector<std::future<void>> workers;

    void start();
    // Workers use running and next through `this`, so they must be done before the members go.
    // wait() is used and not get(), which would rethrow a worker's exception out of the
    // destructor.
    ~Resizes() {
        for (auto& worker : workers) {
            worker.wait();
        }
    }
};

// Draws into a surface of its own that the Renderer frees later, and does not start SDL's video
// system. Failure is thrown here, whereas createWindow logs SDL's failures and returns nullptr.
std::unique_ptr<Renderer> Renderer::createHeadless(int width, int height) {
    checkSize("Renderer::createHeadless", width, height);
    prepareLibraries();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, textureFormat);
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) {
        // Also reached when the surface itself could not be made; SDL_FreeSurface accepts null.
        SDL_FreeSurface(surface);
        throw std::runtime_error(std::string("Renderer::createHeadless: no software renderer: ") +
                                 SDL_GetError());
    }
    return std::unique_ptr<Renderer>(new Renderer(nullptr, renderer, surface));
}

std::unique_ptr<Renderer> Renderer::createWindow(const WindowOptions& options) {
    // A zero in either side asks for a fitted window, and the other side is then ignored: the
    // window opens at 1280x720 and fitToDisplay changes that. Sizes that are not fitted must both
    // be positive.
    const bool fit = options.width == 0 || options.height == 0;
    if (!fit) {
        checkSize("Renderer::createWindow", options.width, options.height);
    }
    // Each failure after this point undoes what was done so far, the window before the video
    // system. On success that duty passes to the Renderer, whose destructor makes the matching
    // SDL_QuitSubSystem call.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    prepareLibraries();
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN |
                         (options.fullscreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0U);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          fit ? 1280 : options.width, fit ? 720 : options.height, flags);
    if (window == nullptr) {
        Log::error(std::string("cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (fit) {
        fitToDisplay(window);
    }
    SDL_ShowWindow(window);
    // The borders become known through events that arrive after showing, so these are pumped
    // before the second fitting. A fullscreen window has no borders to learn about and skips it.
    if (fit && !options.fullscreen) {
        SDL_PumpEvents();
        fitToDisplay(window);
    }
    // Stays null when software drawing was asked for or when no accelerated renderer could be
    // made, and both cases go on to the software renderer below.
    SDL_Renderer* renderer = nullptr;
    if (options.kind == RendererKind::Default) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer == nullptr) {
            Log::warning(std::string("no accelerated renderer (") + SDL_GetError() +
                         "), drawing in software");
        }
    }
    if (renderer == nullptr) {
        // Present straight through the window system; otherwise SDL would stage the software
        // frame in a GPU texture, which is what this kind is meant to avoid.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        Log::error(std::string("cannot draw in the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(window, renderer, nullptr));
}

Renderer::Renderer(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface)
    : window_(window), renderer_(renderer), surface_(surface), scratch_(std::make_unique<Scratch>()),
      resizes_(std::make_unique<Resizes>()) {
    // Blending is the resting state of the renderer's draw mode. paintFill switches it off for one
    // opaque fill and puts it back, and bindCanvas sets it again on a new renderer.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // Asks the renderer what it is, not what was requested, since createWindow may have fallen
    // back to software. This flag decides whether textures are made lockable and whether the
    // frame's memory is written directly.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    pixelHeight_ = height();
    frameBox_ = {0, 0, width(), pixelHeight_};
    activeClip_ = frameBox_;
}

Renderer::~Renderer() {
    resizes_.reset(); // the workers read pictures' pixels
    // The text renderer was built on this one, so it goes while SDL's renderer and the textures
    // made from it still exist.
    text_.reset();
    loaded_.clear();
    // Textures still held elsewhere see this and leave their pixels to SDL_DestroyRenderer.
    alive_.reset();
    // The canvas is freed after the renderer that draws into it. For a window surface_ is null,
    // and a window's own surface belongs to SDL.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Replaces the headless canvas by one of another size. SDL textures belong to the renderer that
// made them, so each texture's pixels are copied to a new handle while the Texture objects, and
// the pointers callers hold to them, stay the same. Resized copies are plain memory and need no
// move.
void Renderer::bindCanvas(int width, int height) {
    resizesArriving(true); // they read the pixels about to move
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, textureFormat);
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    // Reads SDL's error text before the clean-up calls, which may replace it. Destroying the new
    // renderer also frees the handles already made on it, so the ones gathered in `moved` need no
    // freeing of their own.
    const auto fail = [&] {
        const std::string why = SDL_GetError();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        throw std::runtime_error("Renderer::resize: cannot make a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " canvas: " + why);
    };
    if (renderer == nullptr) {
        fail();
    }
    // Every texture is copied to the new renderer before anything is switched, so a failure
    // leaves the old canvas working.
    std::vector<std::pair<std::shared_ptr<Texture>, SDL_Texture*>> moved;
    for (const auto& weak : textures_) {
        auto texture = weak.lock();
        if (!texture || texture->handle_ == nullptr) {
            continue; // a picture kept only in resized copies has nothing to move
        }
        SDL_Texture* handle = newHandle(renderer, texture->width_, texture->height_, true);
        // Locked only for this turn of the loop: the unlock comes before the old renderer, and
        // with it the old handle, is destroyed.
        const LockedPixels old(texture->handle_);
        if (handle == nullptr || !old || SDL_UpdateTexture(handle, nullptr, old.data(), old.pitch() * 4) != 0) {
            SDL_DestroyTexture(handle);
            fail();
        }
        moved.emplace_back(std::move(texture), handle);
    }
    // Nothing from here on can fail halfway. The old handles are not destroyed one by one, because
    // SDL_DestroyRenderer frees the textures of the renderer it ends.
    for (auto& [texture, handle] : moved) {
        texture->handle_ = handle;
    }
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    renderer_ = renderer;
    surface_ = surface;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    pixelHeight_ = height;
    frameBox_ = {0, 0, width, height};
    // The new canvas holds none of the last frame, so the record of what was drawn cannot be used
    // to skip anything. The clip is worked out again because its pixel rows depend on the height
    // just stored.
    redrawAll_ = true;
    applyClip();
}

std::string Renderer::backendName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr) {
        return "unknown";
    }
    return info.name;
}

// For a window this is the renderer's output in pixels, which can differ from the window's size on
// dense displays and changes when the user resizes it.
int Renderer::width() const {
    if (headless()) {
        return surface_->w;
    }
    int w = 0;
    SDL_GetRendererOutputSize(renderer_, &w, nullptr);
    return w;
}

int Renderer::height() const {
    if (headless()) {
        return surface_->h;
    }
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, nullptr, &h);
    return h;
}

// A headless canvas is rebuilt at once, and a failure throws. A window is only asked to change;
// beginFrame picks up whatever size the output has by then.
void Renderer::resize(int width, int height) {
    checkSize("Renderer::resize", width, height);
    if (headless()) {
        bindCanvas(width, height);
    } else {
        SDL_SetWindowSize(window_, width, height);
    }
}

// Screen space has y going up and pixels have it going down: with a height of 720, y = 700 becomes
// row 20. The height is the one stored at beginFrame, so every draw of a frame is flipped alike
// even if the window changes size meanwhile.
Vec2 Renderer::toPixels(Vec2 screen) const {
    return {screen.x, static_cast<float>(pixelHeight_) - screen.y};
}

// SDL gives a refresh rate of 0 when it does not know it. That case, a failed query and a headless
// renderer count as 60 a second.
double Renderer::refreshSeconds() const {
    SDL_DisplayMode mode{};
    if (window_ != nullptr && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
        return 1.0 / mode.refresh_rate;
    }
    return 1.0 / 60;
}

// Opens a frame in one of two ways. With partial redraw on and a frame surface to write to, it
// only empties the record and keeps the clear colour; nothing is painted until resolve. Otherwise
// the whole frame is cleared here and draws go out as they come.
void Renderer::beginFrame(Color clear) {
    if (!clips_.empty()) {
        Log::warning("a clip rectangle was still pushed when the frame ended");
        clips_.clear();
    }
    pixelHeight_ = height();
    frameBox_ = {0, 0, width(), pixelHeight_};
    applyClip();
    // recording_ is still set only if the last frame was not ended. If it was resolved too, the
    // canvas holds its pixels while drawn_ describes the frame before it, so a comparison with
    // drawn_ would miss changes.
    if (recording_ && resolved_) {
        redrawAll_ = true; // a frame begun again over one half drawn
    }
    recording_ = partialRedraw_ && frameSurface() != nullptr;
    if (recording_) {
        clear_ = clear;
        resolved_ = false;
        recorded_.clear();
        dirty_.clear();
        return;
    }
    // Without a record the whole frame counts as changed.
    dirty_.clear();
    dirty_.add(frameBox_);
    const SDL_Color c = sdlColor(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

// Takes effect at the next beginFrame, which decides how that frame is kept. The first frame after
// a switch is drawn whole.
void Renderer::setPartialRedraw(bool on) {
    partialRedraw_ = on;
    redrawAll_ = true;
}

// Finishes the frame in a fixed order: paint what was recorded, hand the picture to those who
// asked for it, show it, then make the record the base for the next comparison. Captures come
// before showing because SDL does not promise the back buffer's contents after SDL_RenderPresent.
void Renderer::endFrame() {
    // readPixels or readPixel may have resolved the frame already; later draws were then painted
    // as they came.
    if (recording_ && !resolved_) {
        resolve();
    }
    if (++framesSinceGrab_ > keepSpareFrameFor) {
        spareFrame_->release();
    }
    if (!captures_.empty()) {
        const ImagePixels frame = readPixels();
        // A taker may ask for the next frame's picture.
        auto takers = std::move(captures_);
        // A moved-from vector has no promised contents, so it is emptied. Callbacks run over the
        // local list, so one that calls captureAtEndOfFrame adds to captures_ without disturbing
        // this loop and gets the next frame.
        captures_.clear();
        for (auto& take : takers) {
            take(frame);
        }
    }
    if (headless()) {
        SDL_RenderFlush(renderer_);
    } else if (recording_) {
        present();
    } else {
        SDL_RenderPresent(renderer_);
    }
    if (recording_) {
        // The list just drawn becomes the one to compare with, and the older list lends its memory
        // to the next recording.
        std::swap(drawn_, recorded_);
        drawn_.releaseTextures();
        recorded_.clear();
        recording_ = false;
    }
    if (++frames_ % dropEveryFrames == 0) {
        dropUnreadPixels();
    }
}

// Frees memory nobody has read for a while: resized copies made ahead but not drawn, and the own
// pixels of large loaded pictures that are shown from resized copies. Pictures stay usable, as
// ownPixels reads the file again when the pixels are wanted.
void Renderer::dropUnreadPixels() {
    if (!resizes_->queued.empty() || !resizes_->workers.empty()) {
        return; // the workers read own pixels
    }
    for (const auto& weak : textures_) {
        const auto texture = weak.lock();
        if (texture && frames_ - texture->ownReadAt_ >= unreadFrames) {
            // Made ahead for a size the picture was not drawn at.
            std::erase_if(texture->scaled_, [](const Texture::ScaledCopy& copy) { return !copy.drawn; });
        }
        // Own pixels go only if they can be had back from a file, have not been drawn from
        // directly, and a resized copy remains to draw. Undrawn copies were erased just before, so
        // a copy still here has been on the screen. A picture drawn at its own size keeps its
        // pixels, or it would be decoded again on its next draw.
        if (texture && texture->handle_ != nullptr && !texture->file_.empty() && !texture->ownDrawn_ &&
            !texture->scaled_.empty() && frames_ - texture->ownReadAt_ >= unreadFrames &&
            rgbaBytes(texture->width_, texture->height_) >= droppedBytes) {
            SDL_DestroyTexture(texture->handle_);
            texture->handle_ = nullptr;
            return; // one a time: freeing a large picture takes a while
        }
    }
}

// Frees the pixels and resized copies of loaded pictures that the last kept frame does not show,
// counting those wholly hidden under opaque draws as not shown. Pictures made from bytes have no
// file to be read from again and are left alone.
void Renderer::shedUnseen() {
    if (!partialRedraw_ || frameSurface() == nullptr) {
        return; // no kept frame says what is seen
    }
    findVisible(drawn_, drawnBox_);
    // Gathered before resizesArriving. Only addresses are compared here. Fills add a null pointer,
    // which matches no live texture.
    std::unordered_set<const Texture*> seen;
    for (const std::size_t i : visible_) {
        seen.insert(drawn_.commands()[i].texture);
    }
    // The resize workers read own pixels: what they finished is kept first, what they are
    // still on stays.
    resizesArriving(false);
    // Both lists hold raw pointers into own pixels, and the call before may just have moved the
    // queue to the workers. Pictures in either list count as seen.
    for (const auto* jobs : {&resizes_->queued, &resizes_->running}) {
        for (const ResizeJob& job : *jobs) {
            seen.insert(job.texture.get());
        }
    }
    for (const auto& weak : textures_) {
        const auto texture = weak.lock();
        if (!texture || texture->file_.empty() || seen.contains(texture.get()) ||
            (texture->handle_ == nullptr && texture->scaled_.empty())) {
            continue;
        }
        if (texture->handle_ != nullptr) {
            SDL_DestroyTexture(texture->handle_);
            texture->handle_ = nullptr;
        }
        texture->scaled_.clear();
        // Tells prepareResized not to read the file again ahead of a draw, and loadTexture to put
        // the pixels back when it is handed them decoded.
        texture->shed_ = true;
    }
    std::erase_if(textures_, [](const auto& weak) { return weak.expired(); });
}

// Gives a texture whose handle is null its pixels back. A surface of another size is refused,
// because the file may have changed and draws already count on the old width and height. On
// failure the texture is left as it was and the half-made handle is destroyed.
bool Renderer::restorePixels(const Texture& texture, const std::shared_ptr<SDL_Surface>& decoded) {
    SDL_Texture* handle = decoded && decoded->w == texture.width_ && decoded->h == texture.height_
                              ? newHandle(renderer_, texture.width_, texture.height_, true)
                              : nullptr;
    if (handle == nullptr || SDL_UpdateTexture(handle, nullptr, decoded->pixels, decoded->pitch) != 0) {
        SDL_DestroyTexture(handle);
        return false;
    }
    texture.handle_ = handle;
    texture.shed_ = false;
    return true;
}

// The way to a texture's own pixels for drawing and resizing: reads the file again if they were
// dropped, and notes the frame so that dropUnreadPixels can tell how long they went unread.
// `drawn` marks pixels used on the screen as they are, which keeps them from being dropped;
// reading them to make a resized copy does not count. Callers must handle null, which means the
// picture cannot be had.
SDL_Texture* Renderer::ownPixels(const Texture& texture, bool drawn) {
    if (texture.handle_ == nullptr && !texture.file_.empty()) {
        if (!restorePixels(texture, decodePicture(texture.file_))) {
            Log::error("cannot read picture " + texture.file_.string() + " again; it is no longer drawn");
            // With the path gone later calls skip decoding, so a missing file costs one attempt
            // and one log entry, not one in every frame.
            texture.file_.clear(); // not tried again
            redrawAll_ = true;     // nor taken to cover what lies under it
        }
    }
    texture.ownReadAt_ = frames_;
    texture.ownDrawn_ = texture.ownDrawn_ || drawn;
    return texture.handle_;
}

// Shows a recorded frame by sending only the changed boxes to the window. The flush comes first so
// that draws SDL still holds are on the surface when it is copied. A frame without changes sends
// nothing.
void Renderer::present() {
    SDL_RenderFlush(renderer_);
    std::vector<SDL_Rect> rects;
    for (const PixelBox& box : dirty_.boxes()) {
        rects.push_back({box.left, box.top, box.right - box.left, box.bottom - box.top});
    }
    if (!rects.empty() && SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0) {
        Log::warning(std::string("cannot show the frame: ") + SDL_GetError());
    }
}

// Brings the canvas from the last frame's picture to the recorded one. Runs at most once per
// frame, at its end or at the first read of its pixels.
void Renderer::resolve() {
    const SDL_Surface* frame = frameSurface();
    // The canvas still shows drawn_ only if it is the same surface, of the same size, cleared with
    // the same colour. SDL may hand out another window surface after a resize, which the pointer
    // comparison catches.
    const bool whole = redrawAll_ || frame != drawnOn_ || frameBox_ != drawnBox_ || clear_ != drawnClear_;
    dirty_.clear();
    if (!whole) {
        recorded_.addChangesSince(drawn_, dirty_);
    }
    // Past half the frame, one pass over all of it costs less than several over its parts.
    if (whole || dirty_.area() * 2 > frameBox_.area()) {
        // On a 1280x720 frame of 921600 pixels this happens once the changed boxes cover more than
        // 460800.
        dirty_.clear();
        dirty_.add(frameBox_);
    }
    for (const PixelBox& area : dirty_.boxes()) {
        redraw(area);
    }
    redrawAll_ = false;
    drawnOn_ = frame;
    drawnBox_ = frameBox_;
    drawnClear_ = clear_;
    // From here to the end of the frame drawsNow has new draws painted at once. Redrawing left the
    // clip of its last command set, so applyClip restores the caller's pushed clip for those
    // draws.
    resolved_ = true;
    applyClip();
}

// Leaves in visible_ the indices of the commands that show within the area, last drawn first, and
// in occluders_ the boxes that hide others. redraw and shedUnseen share both lists, so a result
// lasts only until the next call.
void Renderer::findVisible(const DrawList& list, const PixelBox& area) {
    // From the top down: a call whose part of the area lies under an opaque one drawn after it
    // is not drawn. A few large opaque boxes catch the panels and backgrounds that hide others.
    constexpr std::size_t keptOccluders = 4;
    visible_.clear();
    occluders_.clear();
    const auto& commands = list.commands();
    for (std::size_t i = commands.size(); i-- > 0;) {
        const PixelBox seen = commands[i].bounds.intersect(area);
        if (seen.empty() || hiddenBox(seen)) {
            continue;
        }
        // A command is tested before its own cover is added, so it is compared only with those
        // drawn after it and cannot hide itself.
        visible_.push_back(i);
        const PixelBox cover = commands[i].covers.intersect(area);
        if (cover.empty()) {
            continue;
        }
        if (occluders_.size() < keptOccluders) {
            occluders_.push_back(cover);
        } else if (auto smallest = std::ranges::min_element(occluders_, {}, &PixelBox::area);
                   smallest->area() < cover.area()) {
            *smallest = cover;
        }
    }
}

// One box must hold the whole of `box`. Two that cover half each do not count, so the command is
// still drawn, which costs time but gives the same picture.
bool Renderer::hiddenBox(const PixelBox& box) const {
    return std::ranges::any_of(occluders_, [&box](const PixelBox& o) { return o.contains(box); });
}

// Repaints one box of the frame from the record. findVisible comes first, because its occluders
// also tell whether one opaque draw fills the whole area and clearing can be left out.
void Renderer::redraw(const PixelBox& area) {
    findVisible(recorded_, area);
    const auto& commands = recorded_.commands();
    if (!hiddenBox(area)) {
        clearArea(area);
    }
    // visible_ runs from top to bottom, so it is walked backwards to paint the lowest command
    // first.
    for (auto it = visible_.rbegin(); it != visible_.rend(); ++it) {
        const DrawCommand& command = commands[*it];
        // Cutting the command's own clip to the area keeps pixels outside it as they are; they
        // already show the right picture and blending there again would darken or thicken it. The
        // box is not empty: a visible command's bounds lie within its clip and meet the area.
        useClip(command.clip.intersect(area));
        paint(command);
    }
}

void Renderer::clearArea(const PixelBox& area) { fillDirect(area, clear_); }

// Writes a colour over the pixels, alpha included, without blending. Needs a frame surface: redraw
// runs only for recorded frames, which have one, and paintFill checks before it calls.
void Renderer::fillDirect(const PixelBox& area, Color color) {
    SDL_Surface* frame = frameSurface();
    const PixelBox box = area.intersect({0, 0, frame->w, frame->h});
    if (box.empty()) {
        return;
    }
    SDL_RenderFlush(renderer_); // what was queued before lands first
    // The box is clipped already; the surface may still hold the clip of SDL's last draw.
    SDL_Rect kept{};
    SDL_GetClipRect(frame, &kept);
    SDL_SetClipRect(frame, nullptr);
    const SDL_Color c = sdlColor(color);
    const SDL_Rect rect{box.left, box.top, box.right - box.left, box.bottom - box.top};
    SDL_FillRect(frame, &rect, SDL_MapRGBA(frame->format, c.r, c.g, c.b, c.a));
    // Put back because the surface is shared with SDL's software renderer, which left this clip on
    // it.
    SDL_SetClipRect(frame, &kept);
}

// Blends a translucent colour into the frame's memory. The caller has checked that the frame is
// ARGB8888, since the pixels are taken as 32-bit words. The box is cut to the frame first, as
// nothing after that checks bounds.
void Renderer::blendFillDirect(SDL_Surface& frame, const PixelBox& area, ColorBytes color) {
    const PixelBox box = area.intersect({0, 0, frame.w, frame.h});
    if (box.empty()) {
        return;
    }
    SDL_RenderFlush(renderer_); // what was queued before lands first
    const bool lock = SDL_MUSTLOCK(&frame);
    if (lock && SDL_LockSurface(&frame) != 0) {
        return;
    }
    // The pitch goes from bytes to pixels. With 5120 bytes a row, 1280 pixels, a box at left 10
    // and top 2 starts at pixel 2 * 1280 + 10 = 2570.
    const int pitch = frame.pitch / 4;
    auto* pixels = static_cast<std::uint32_t*>(frame.pixels) + static_cast<std::ptrdiff_t>(box.top) * pitch + box.left;
    SoftwareBlitter::fillBlend(pixels, pitch, box.right - box.left, box.bottom - box.top, color);
    if (lock) {
        SDL_UnlockSurface(&frame);
    }
}

// Sets the clip in both places that need it: SDL's, for draws that go through its queue, and
// activeClip_, which the direct writes cut themselves to.
void Renderer::useClip(const PixelBox& box) {
    activeClip_ = box;
    clipEmpty_ = box.empty();
    const SDL_Rect pixels{box.left, box.top, box.right - box.left, box.bottom - box.top};
    SDL_RenderSetClipRect(renderer_, &pixels);
}

// Plays back a command of recorded_. Triangles look up their vertices and indices there, so
// commands of drawn_ must not be passed in.
void Renderer::paint(const DrawCommand& command) {
    switch (command.kind) {
    case DrawKind::Picture:
        paintPicture(*command.texture, command.source, command.destination, command.color);
        break;
    case DrawKind::Fill: paintFill(command.destination, command.color); break;
    case DrawKind::Triangles:
        paintGeometry(command.texture, recorded_.vertices(command), recorded_.indices(command));
        break;
    }
}

// Decides when a draw happens; true means the caller paints now. Outside a recorded frame that is
// the case straight away. Before resolve the command is only stored, and after it the command is
// both stored, so the next frame can compare with it, and painted.
bool Renderer::drawsNow(DrawCommand command, std::span<const Vertex> vertices, std::span<const int> indices) {
    if (!recording_) {
        redrawAll_ = true; // drawn outside a kept frame: the next one starts afresh
        return true;
    }
    measure(command, vertices);
    if (resolved_) {
        // The comparison is over by now, so the box is added here or present would not show this
        // draw.
        dirty_.add(command.bounds);
    }
    if (command.kind == DrawKind::Triangles) {
        recorded_.addTriangles(command, vertices, indices);
    } else {
        recorded_.add(command);
    }
    return resolved_;
}

// Works out which pixels a command can touch and which it hides. bounds may be too large but not
// too small, or old pixels would stay behind; covers must hold only pixels the draw makes fully
// opaque, or something visible would be skipped.
void Renderer::measure(DrawCommand& command, std::span<const Vertex> vertices) const {
    command.clip = activeClip_;
    const Quad& quad = command.destination;
    switch (command.kind) {
    case DrawKind::Picture: {
        // Asks for the same plan that paintPicture will follow, so the box is exact to the pixel.
        // Without a plan the looser roughBox is used and the picture hides nothing.
        const auto plan = axisAligned(quad) ? planDirect(*command.texture, command.source, quad) : std::nullopt;
        command.bounds = (plan ? plan->target : roughBox(quad.corners)).intersect(command.clip);
        // A picture without pixels and without a file to read them from may draw nothing, so it
        // must not be taken to cover what lies under it.
        const bool lost = command.texture->handle_ == nullptr && command.texture->file_.empty();
        if (plan && !lost && command.texture->opaque_ && ColorBytes::from(command.color).a == 255) {
            command.covers = command.bounds;
        }
        break;
    }
    case DrawKind::Fill:
        command.bounds = (axisAligned(quad) ? fillBox(quad) : roughBox(quad.corners)).intersect(command.clip);
        // Compares the alpha as a byte, the form in which paintFill decides on its opaque path.
        if (axisAligned(quad) && ColorBytes::from(command.color).a == 255) {
            command.covers = command.bounds;
        }
        break;
    case DrawKind::Triangles: {
        PixelBox box;
        for (const Vertex& v : vertices) {
            box = box.unite(roughBox(std::span<const Vec2>(&v.position, 1)));
        }
        command.bounds = box.intersect(command.clip);
        break;
    }
    }
}

// Needs at least one corner. The clamp in `at` is there because turning a float beyond int's range
// into an int is undefined in C++.
PixelBox Renderer::roughBox(std::span<const Vec2> corners) const {
    // Whatever the rasteriser rounds, it stays within a pixel of the shape's extent.
    float left = corners[0].x;
    float right = left;
    float top = toPixels(corners[0]).y;
    float bottom = top;
    for (const Vec2& corner : corners) {
        const Vec2 p = toPixels(corner);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const auto at = [](float v) { return static_cast<int>(std::clamp(v, -1e8F, 1e8F)); };
    // Pixel extents of 10.2 to 20.7 across and 5.5 to 9 down give the box 9 to 22 and 4 to 10:
    // rounded outwards, then one more on each side.
    return {at(std::floor(left)) - 1, at(std::floor(top)) - 1, at(std::ceil(right)) + 1, at(std::ceil(bottom)) + 1};
}

PixelBox Renderer::fillBox(const Quad& quad) const {
    // The software renderer's own rounding of a rectangle: corner and size cut to whole pixels.
    const auto& q = quad.corners;
    // Corner 3 is the top left one. A width of 0.6 is cut to 0 and raised to 1, so a thin line
    // does not vanish: x from 10.6 to 11.2 fills column 10. measure and paintFill both use this
    // box, so the recorded bounds are the pixels written.
    const Vec2 topLeft = toPixels(q[3]);
    const auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e8F, 1e8F)); };
    const int left = whole(topLeft.x);
    const int top = whole(topLeft.y);
    return {left, top, left + std::max(1, whole(q[1].x - q[0].x)), top + std::max(1, whole(q[3].y - q[0].y))};
}

// Each pushed rectangle is cut to the one below it, so the top of the stack is the whole clip and
// popping needs no sums. An outer one of x 0 to 100 and a new one of 80 to 140 leave 80 to 100.
// Rectangles that do not meet get a size of zero, not a negative one.
void Renderer::pushClip(const Rect& screenRect) {
    Rect clip = screenRect;
    if (!clips_.empty()) {
        const Rect& outer = clips_.back();
        const float left = std::max(clip.x, outer.x);
        const float bottom = std::max(clip.y, outer.y);
        const float right = std::min(clip.x + clip.width, outer.x + outer.width);
        const float top = std::min(clip.y + clip.height, outer.y + outer.height);
        clip = {left, bottom, std::max(0.0F, right - left), std::max(0.0F, top - bottom)};
    }
    clips_.push_back(clip);
    applyClip();
}

void Renderer::popClip() {
    if (clips_.empty()) {
        throw std::logic_error("Renderer::popClip: no clip rectangle is pushed");
    }
    clips_.pop_back();
    applyClip();
}

// Works out SDL's clip, activeClip_ and clipEmpty_ again from the top of the stack. It has to run
// after anything that changes the stack or the frame's height, and after resolve, which sets clips
// of its own.
void Renderer::applyClip() {
    clipEmpty_ = false;
    activeClip_ = frameBox_;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& clip = clips_.back();
    // SDL reads an empty rectangle as "no clipping", so an empty clip skips drawing instead.
    if (!(clip.width > 0 && clip.height > 0)) {
        clipEmpty_ = true;
        return;
    }
    // Rounded outwards, so pixels the edge only touches are drawn. With a height of 720, a clip at
    // x 10.5, y 100 of 20x50 gives columns 10 to 31 and rows 570 to 620.
    const Vec2 topLeft = toPixels({clip.x, clip.y + clip.height});
    const Vec2 bottomRight = toPixels({clip.x + clip.width, clip.y});
    clipBox_ = {static_cast<int>(std::floor(topLeft.x)), static_cast<int>(std::floor(topLeft.y)),
                static_cast<int>(std::ceil(bottomRight.x)), static_cast<int>(std::ceil(bottomRight.y))};
    const SDL_Rect pixels{clipBox_.left, clipBox_.top, clipBox_.right - clipBox_.left,
                          clipBox_.bottom - clipBox_.top};
    SDL_RenderSetClipRect(renderer_, &pixels);
    activeClip_ = clipBox_.intersect(frameBox_);
}

// SDL textures work only with the renderer that made them, so a foreign one is refused at the
// call, before it can be recorded and fail later.
const Texture& Renderer::checkOwned(const Texture& texture, const char* operation) const {
    if (texture.owner_ != this) {
        throw std::invalid_argument(std::string(operation) + ": texture " + texture.name() +
                                    " was made by another renderer");
    }
    return texture;
}

// Gives the file's pixels in textureFormat whichever loader read them, or null after logging why.
// Uses no state of a particular renderer.
std::shared_ptr<SDL_Surface> Renderer::decodePicture(const std::filesystem::path& file) {
    static_assert(textureFormat == SDL_PIXELFORMAT_ARGB8888, "PNGs are decoded straight into ARGB8888");
    // The comparison is exact, so a name ending in .PNG goes to the general loader, which reads it
    // too.
    if (file.extension() == ".png") {
        if (auto png = decodePngArgb(file)) {
            return png;
        }
        // Not readable as a PNG: the general loader says why.
    }
    const SurfacePtr decoded(IMG_Load(file.c_str()));
    if (!decoded) {
        Log::error("cannot load picture " + file.string() + ": " + IMG_GetError());
        return nullptr;
    }
    std::shared_ptr<SDL_Surface> pixels(SDL_ConvertSurfaceFormat(decoded.get(), textureFormat, 0), SurfaceFree{});
    if (!pixels) {
        Log::error("cannot convert picture " + file.string() + ": " + SDL_GetError());
    }
    return pixels;
}

// Normalising the path makes a/./b.png and a/b.png one picture. loaded_ holds weak references, so
// a picture goes when its last user lets go and is then read again. One that is found comes back
// without touching the file, even if its pixels were shed; they return when it is drawn.
std::shared_ptr<Texture> Renderer::loadTexture(const std::filesystem::path& file) {
    const std::string key = file.lexically_normal().string();
    if (auto found = loaded_[key].lock()) {
        return found;
    }
    return loadTexture(file, decodePicture(file));
}

// Takes pixels decoded beforehand. If the picture is already loaded they are used only to refill
// one that was shed. A null surface gives a null texture and leaves the entry empty, so a later
// call tries again.
std::shared_ptr<Texture> Renderer::loadTexture(const std::filesystem::path& file,
                                               const std::shared_ptr<SDL_Surface>& decoded) {
    auto& entry = loaded_[file.lexically_normal().string()];
    if (auto found = entry.lock()) {
        if (found->shed_) {
            restorePixels(*found, decoded); // else read again when drawn
        }
        return found;
    }
    auto texture = decoded ? textureFromSurface(*decoded, file.stem().string()) : nullptr;
    if (texture) {
        // Having a path is what lets the own pixels be dropped and read again; createTexture sets
        // none.
        texture->file_ = file;
    }
    entry = texture;
    return texture;
}

std::shared_ptr<Texture> Renderer::makeTexture(int width, int height, std::string name, bool streaming) {
    // Software textures stream so that their memory can be blended from in place.
    SDL_Texture* handle = newHandle(renderer_, width, height, streaming || software_);
    if (handle == nullptr) {
        Log::error("cannot make texture " + name + ": " + SDL_GetError());
        return nullptr;
    }
    // Gets the `streaming` the caller asked for, not the access the handle was made with: it says
    // whether updateTexture may change the picture, and loaded ones refuse that even in software.
    std::shared_ptr<Texture> texture(
        new Texture(handle, width, height, std::move(name), streaming, this, alive_));
    texture->stamp_ = nextStamp();
    // Dead entries are swept only once the list has reached a limit, and the limit is then set
    // from what is left: 100 live textures give 2 * 100 + 64 = 264. Sweeps therefore stay rare as
    // the list grows.
    if (textures_.size() >= sweepTexturesAt_) {
        std::erase_if(textures_, [](const auto& weak) { return weak.expired(); });
        sweepTexturesAt_ = 2 * textures_.size() + 64;
    }
    textures_.push_back(texture);
    return texture;
}

// `lockable` asks for a streaming texture, the only kind SDL lets be locked. Returns null on
// failure and leaves the logging to the caller. The renderer is passed in because bindCanvas makes
// handles for one that is not in use yet.
SDL_Texture* Renderer::newHandle(SDL_Renderer* renderer, int width, int height, bool lockable) {
    SDL_Texture* handle =
        SDL_CreateTexture(renderer, textureFormat,
                          lockable ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
    if (handle != nullptr) {
        SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    }
    return handle;
}

// Everything derived from the old contents is renewed with them: whether the picture is opaque,
// its stamp, by which a recorded frame sees the change, and the resized copies, which would still
// show the old picture.
void Renderer::storePixels(Texture& texture, const std::uint32_t* argb, int pitchPixels) {
    const int w = texture.width_;
    const int h = texture.height_;
    texture.opaque_ = opaqueArgb(argb, w, h, pitchPixels);
    texture.stamp_ = nextStamp();
    texture.scaled_.clear();
    if (SDL_UpdateTexture(texture.handle_, nullptr, argb, pitchPixels * 4) != 0) {
        Log::error("cannot update texture " + texture.name() + ": " + SDL_GetError());
    }
}

std::shared_ptr<Texture> Renderer::textureFromSurface(SDL_Surface& surface, std::string name) {
    SurfacePtr converted;
    SDL_Surface* pixels = &surface;
    // A surface that must be locked cannot be read through its pixels pointer as it stands.
    // Converting makes a plain one in the right format, and `converted` keeps it alive until its
    // pixels are stored.
    if (surface.format->format != textureFormat || SDL_MUSTLOCK(&surface)) {
        converted.reset(SDL_ConvertSurfaceFormat(&surface, textureFormat, 0));
        pixels = converted.get();
    }
    if (pixels == nullptr) {
        Log::error("cannot make texture " + name + ": " + SDL_GetError());
        return nullptr;
    }
    auto texture = makeTexture(pixels->w, pixels->h, std::move(name), false);
    if (texture) {
        storePixels(*texture, static_cast<const std::uint32_t*>(pixels->pixels), pixels->pitch / 4);
    }
    return texture;
}

// Counts the pixels held now, four bytes each, so dropped ones are not included. A 256x256 picture
// with one 64x64 copy counts 262144 + 16384 = 278528.
std::size_t Renderer::textureBytes() const {
    std::size_t bytes = 0;
    for (const auto& weak : textures_) {
        if (const auto texture = weak.lock()) {
            bytes += texture->handle_ != nullptr ? rgbaBytes(texture->width_, texture->height_) : 0;
            for (const auto& copy : texture->scaled_) {
                bytes += copy.pixels.size() * 4;
            }
        }
    }
    return bytes;
}

// `rgba` must hold exactly width * height * 4 bytes without padding between rows. The texture is
// marked streaming, so updateTexture accepts it, here for the first fill and later for new
// pictures.
std::shared_ptr<Texture> Renderer::createTexture(int width, int height, std::span<const std::uint8_t> rgba,
                                                 std::string name) {
    checkSize("Renderer::createTexture", width, height);
    if (rgba.size() != rgbaBytes(width, height)) {
        throw std::invalid_argument("Renderer::createTexture: " + std::to_string(rgba.size()) +
                                    " bytes for a " + std::to_string(width) + "x" + std::to_string(height) +
                                    " RGBA picture");
    }
    auto texture = makeTexture(width, height, std::move(name), true);
    if (texture) {
        updateTexture(*texture, rgba);
    }
    return texture;
}

// Replaces the whole picture; its size cannot change. No resize worker can be reading these
// pixels, because prepareResized turns streaming textures away.
void Renderer::updateTexture(Texture& texture, std::span<const std::uint8_t> rgba) {
    checkOwned(texture, "Renderer::updateTexture");
    if (rgba.size() != rgbaBytes(texture.width(), texture.height())) {
        throw std::invalid_argument("Renderer::updateTexture: " + std::to_string(rgba.size()) +
                                    " bytes for texture " + texture.name() + " of " +
                                    std::to_string(texture.width()) + "x" + std::to_string(texture.height()));
    }
    if (!texture.streaming_) {
        throw std::invalid_argument("Renderer::updateTexture: texture " + texture.name() +
                                    " was not made by createTexture");
    }
    const int w = texture.width();
    const int h = texture.height();
    // Straight into the texture's memory: camera images arrive every frame.
    const LockedPixels pixels(texture.handle_);
    if (!pixels) {
        Log::error("cannot update texture " + texture.name() + ": " + SDL_GetError());
        return;
    }
    // RGBA32 means the bytes R, G, B, A in memory on any machine, while ARGB8888 is a 32-bit word,
    // so SDL does the reordering. The target's pitch is turned back into bytes.
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4, textureFormat, pixels.data(),
                      pixels.pitch() * 4);
    texture.opaque_ = opaqueRgba(rgba);
    texture.stamp_ = nextStamp();
    texture.scaled_.clear();
}

// Null for an accelerated renderer, which is how the rest of the code learns that the frame's
// memory is out of reach. A window's surface is asked for each time and must not be kept, since
// SDL can replace it when the window changes size.
SDL_Surface* Renderer::frameSurface() const {
    if (!software_) {
        return nullptr;
    }
    return headless() ? surface_ : SDL_GetWindowSurface(window_);
}

bool Renderer::isCopyOf(const Texture::ScaledCopy& copy, const PixelBox& source, int width, int height) {
    return copy.sourceX == source.left && copy.sourceY == source.top &&
           copy.sourceWidth == source.right - source.left && copy.sourceHeight == source.bottom - source.top &&
           copy.width == width && copy.height == height;
}

// copy.pixels must already be copy.width * copy.height long. `pixels` is the picture's first pixel
// and the start of the source rectangle is worked out here. Runs on worker threads too, so it
// touches nothing but its arguments.
void Renderer::resample(Texture::ScaledCopy& copy, const std::uint32_t* pixels, int pitch) {
    SoftwareBlitter::resample(pixels + static_cast<std::ptrdiff_t>(copy.sourceY) * pitch + copy.sourceX, pitch,
                              copy.sourceWidth, copy.sourceHeight, copy.pixels.data(), copy.width, copy.height);
}

// Looks without changing the order of the copies, so asking ahead in prepareResized does not count
// as use. The pointer lasts until scaled_ next changes.
Texture::ScaledCopy* Renderer::findCopy(const Texture& texture, const PixelBox& source, int width, int height) {
    auto& copies = texture.scaled_;
    const auto found = std::ranges::find_if(
        copies, [&](const Texture::ScaledCopy& copy) { return isCopyOf(copy, source, width, height); });
    return found == copies.end() ? nullptr : &*found;
}

Texture::ScaledCopy* Renderer::keptCopy(const Texture& texture, const PixelBox& source, int width, int height) {
    Texture::ScaledCopy* found = findCopy(texture, source, width, height);
    if (found == nullptr) {
        return nullptr;
    }
    auto& copies = texture.scaled_;
    // Moves the copy to the front and keeps the rest in order: A, B, C becomes C, A, B when C is
    // used. The back is therefore the copy unused for longest, the one makeRoom drops first. The
    // rotation changes what `found` points at, so the front is returned.
    const auto at = copies.begin() + (found - copies.data());
    std::rotate(copies.begin(), at, at + 1);
    return &copies.front();
}

// Drops copies from the back until one of the wanted size fits the budget, or fewer than two are
// left. A 100x100 picture has a budget of 20000 pixels: with two copies of 9000 and a new one of
// 3000 that is 21000, so one goes and 12000 remain. Returns the memory of the last copy dropped,
// empty if none was.
std::vector<std::uint32_t> Renderer::makeRoom(const Texture& texture, int width, int height) {
    auto& copies = texture.scaled_;
    // Two sizes per picture cover a steady screen and the frame it changes size in; a small
    // picture shown at several sizes at once (a row of dots) keeps them all while together they
    // stay within twice its own pixels.
    constexpr std::size_t alwaysKept = 2;
    const std::size_t budget = 2 * static_cast<std::size_t>(texture.width_) * static_cast<std::size_t>(texture.height_);
    std::size_t held = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (const auto& c : copies) {
        held += c.pixels.size();
    }
    std::vector<std::uint32_t> memory;
    while (copies.size() >= alwaysKept && held > budget) {
        held -= copies.back().pixels.size();
        memory = std::move(copies.back().pixels);
        copies.pop_back();
    }
    return memory;
}

Texture::ScaledCopy& Renderer::makeCopy(const Texture& texture, const std::uint32_t* pixels, int pitch,
                                        const PixelBox& source, int width, int height) {
    // A picture whose size changes every frame reuses the memory of the copy it lets go.
    std::vector<std::uint32_t> memory = makeRoom(texture, width, height);
    // What the reused memory held does not matter, as resample fills the copy anew.
    memory.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    Texture::ScaledCopy copy{source.left,
                             source.top,
                             source.right - source.left,
                             source.bottom - source.top,
                             width,
                             height,
                             std::move(memory)};
    resample(copy, pixels, pitch);
    auto& copies = texture.scaled_;
    // Goes in front as the newest. The reference returned lasts until scaled_ changes again.
    copies.insert(copies.begin(), std::move(copy));
    return copies.front();
}

// Queues a resized copy for a draw expected later, so that the draw need not wait for the
// resizing. Nothing runs yet: resizesArriving starts the workers. Does nothing for accelerated
// renderers, which get no plan, or for pictures drawn at their own size.
void Renderer::prepareResized(const Texture& texture, const Rect& source, const Quad& destination) {
    checkOwned(texture, "Renderer::prepareResized");
    // Made pictures may change under a worker; loaded ones never do. A shed picture is read
    // again only when it is drawn: the scene that showed it may be on its way out.
    if (texture.streaming_ || texture.shed_ || !axisAligned(destination) ||
        !(source.width > 0 && source.height > 0)) {
        return;
    }
    const auto plan = planDirect(texture, source, destination);
    if (!plan || !plan->scaled) {
        return;
    }
    const int width = plan->target.right - plan->target.left;
    const int height = plan->target.bottom - plan->target.top;
    auto& queued = resizes_->queued;
    const auto same = [&](const ResizeJob& job) {
        return job.texture.get() == &texture && isCopyOf(job.copy, plan->source, width, height);
    };
    if (findCopy(texture, plan->source, width, height) != nullptr || std::ranges::any_of(queued, same)) {
        return;
    }
    // Passes false because the pixels are only read to make the copy; counting it as a draw would
    // keep them from ever being dropped.
    SDL_Texture* handle = ownPixels(texture, false);
    if (handle == nullptr) {
        return;
    }
    // A software texture's memory stays where it is while the texture lives, locked or not.
    const LockedPixels own(handle);
    if (!own) {
        return;
    }
    // The copy's pixels are left empty for the worker to allocate. The lock ends with this
    // function while the pointer stays in the job, and the shared pointer keeps the picture alive.
    queued.push_back({texture.shared_from_this(), own.data(), own.pitch(),
                      Texture::ScaledCopy{plan->source.left, plan->source.top, plan->source.right - plan->source.left,
                                          plan->source.bottom - plan->source.top, width, height, {}}});
}

// Called only when no workers exist, since it replaces running and resets the index they share.
void Renderer::Resizes::start() {
    running = std::move(queued);
    queued.clear();
    next = 0;
    for (std::size_t i = backgroundWorkers(running.size()); i > 0; --i) {
        workers.push_back(std::async(std::launch::async, [this] {
            // Each turn takes one index and raises the counter in a single step, so a worker that
            // gets small jobs simply takes more of them. Reading past the end is how a worker
            // learns that nothing is left.
            for (std::size_t at = next++; at < running.size(); at = next++) {
                ResizeJob& job = running[at];
                auto& copy = job.copy;
                copy.pixels.resize(static_cast<std::size_t>(copy.width) * static_cast<std::size_t>(copy.height));
                resample(copy, job.pixels, job.pitch);
            }
        }));
    }
}

// Starts queued jobs and collects finished ones. Returns true while workers are still busy and
// false once nothing is queued or running. With `wait` it blocks until that point, which
// bindCanvas needs before it replaces the pixels the workers read.
bool Renderer::resizesArriving(bool wait) {
    Resizes& r = *resizes_;
    if (r.workers.empty()) {
        if (r.queued.empty()) {
            return false;
        }
        r.start();
    }
    const auto done = [](const std::future<void>& w) {
        return w.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    if (!wait && !std::ranges::all_of(r.workers, done)) {
        return true;
    }
    for (auto& worker : r.workers) {
        // get() waits for the worker and passes on an exception it ended with.
        worker.get();
    }
    r.workers.clear();
    for (ResizeJob& job : r.running) {
        const Texture& texture = *job.texture;
        auto& copy = job.copy;
        const PixelBox source{copy.sourceX, copy.sourceY, copy.sourceX + copy.sourceWidth,
                              copy.sourceY + copy.sourceHeight};
        // A draw may have made it meanwhile.
        if (findCopy(texture, source, copy.width, copy.height) == nullptr) {
            // Run before the insertion, as it counts the new copy's size and drops others to fit.
            // The memory it returns is not needed, because the worker's copy brings its own.
            makeRoom(texture, copy.width, copy.height);
            texture.scaled_.insert(texture.scaled_.begin(), std::move(copy));
        }
    }
    r.running.clear();
    // Jobs queued while the workers ran are started now, or waited for as well. The recursion ends
    // when the queue is empty, or with workers busy if not waiting.
    return resizesArriving(wait);
}

// Says whether an upright picture can be blended straight into the frame, and from which source
// pixels to which frame pixels, both as whole numbers. measure, prepareResized and paintPicture
// all ask here, so they agree on the same boxes.
std::optional<Renderer::DirectPlan> Renderer::planDirect(const Texture& texture, const Rect& source,
                                                         const Quad& destination) const {
    const SDL_Surface* frame = frameSurface();
    // Software textures stream, so their own memory is there to blend from.
    if (frame == nullptr || frame->format->format != textureFormat) {
        return std::nullopt;
    }
    const auto& c = destination.corners;
    const int targetWidth = static_cast<int>(std::lround(c[1].x - c[0].x));
    const int targetHeight = static_cast<int>(std::lround(c[3].y - c[0].y));
    int w = static_cast<int>(std::lround(source.width));
    int h = static_cast<int>(std::lround(source.height));
    int sx = static_cast<int>(std::lround(source.x));
    // Sources count from the bottom and memory from the top: a 16 high source at y 0 of a 64 high
    // picture starts at row 64 - 0 - 16 = 48.
    int sy = texture.height_ - static_cast<int>(std::lround(source.y)) - h;
    const Vec2 topLeft = toPixels(c[3]);
    int dx = static_cast<int>(std::lround(topLeft.x));
    int dy = static_cast<int>(std::lround(topLeft.y));
    // At the picture's own size no resizing is needed, and a source that sticks out is trimmed
    // with its target. With sx = -2, w = 10 and dx = 50, the result is sx = 0, w = 8 and dx = 52.
    // If nothing is left the boxes are empty and blitDirect returns.
    if (targetWidth == w && targetHeight == h) {
        // Keep the source inside the texture.
        if (sx < 0) {
            dx -= sx;
            w += sx;
            sx = 0;
        }
        if (sy < 0) {
            dy -= sy;
            h += sy;
            sy = 0;
        }
        w = std::min(w, texture.width_ - sx);
        h = std::min(h, texture.height_ - sy);
        return DirectPlan{{sx, sy, sx + w, sy + h}, {dx, dy, dx + w, dy + h}, false};
    }
    // A stretched source is not trimmed, since cutting whole source pixels would shift the scaled
    // picture; one that sticks out is left to SDL.
    const bool inside =
        w > 0 && h > 0 && sx >= 0 && sy >= 0 && sx + w <= texture.width_ && sy + h <= texture.height_;
    // The resized copy is kept, so its size is bounded: up to twice the frame (a background a
    // little larger than the screen is common), beyond that SDL stretches it each time.
    const bool fits = targetWidth > 0 && targetHeight > 0 &&
                      static_cast<long long>(targetWidth) * targetHeight <=
                          2 * static_cast<long long>(frame->w) * frame->h;
    // On a 1280x720 frame the limit is 1843200 pixels: a 1600x900 target passes with 1440000.
    if (!inside || !fits) {
        return std::nullopt; // SDL's stretching blitter
    }
    return DirectPlan{{sx, sy, sx + w, sy + h}, {dx, dy, dx + targetWidth, dy + targetHeight}, true};
}

// Blends a picture or its resized copy into the frame. A plan exists only if there is a frame
// surface in the right format, so neither is tested again.
void Renderer::blitDirect(const Texture& texture, const DirectPlan& plan, ColorBytes tint) {
    SDL_Surface* frame = frameSurface();
    // Keep the target inside the frame and the clip.
    const PixelBox shown = plan.target.intersect(activeClip_).intersect({0, 0, frame->w, frame->h});
    if (shown.empty()) {
        return;
    }
    const int width = plan.target.right - plan.target.left;
    const int height = plan.target.bottom - plan.target.top;
    // Looked up before the own pixels are touched. While a copy serves, ownPixels is not called,
    // so the own pixels grow old and dropUnreadPixels can free them.
    Texture::ScaledCopy* copy = plan.scaled ? keptCopy(texture, plan.source, width, height) : nullptr;
    // The own pixels, unless a resized copy made already is drawn.
    std::optional<LockedPixels> own;
    if (copy == nullptr) {
        // Pixels blended as they are count as drawn; pixels read only to make the resized copy do
        // not.
        SDL_Texture* handle = ownPixels(texture, !plan.scaled);
        if (handle == nullptr) {
            return;
        }
        own.emplace(handle);
        if (!*own) {
            Log::error("cannot read texture " + texture.name() + ": " + SDL_GetError());
            return;
        }
        if (plan.scaled) {
            copy = &makeCopy(texture, own->data(), own->pitch(), plan.source, width, height);
        }
    }
    // Marks the copy as shown, so dropUnreadPixels does not take it for one made ahead in vain.
    if (copy != nullptr) {
        copy->drawn = true;
    }
    // `own` stays locked until the function returns, which keeps this pointer usable through the
    // blend. A copy has no padding, so its pitch is its width, and its first pixel is already the
    // source's corner.
    const std::uint32_t* pixels = copy != nullptr ? copy->pixels.data() : own->data();
    const int pitch = copy != nullptr ? width : own->pitch();
    int sx = copy != nullptr ? 0 : plan.source.left;
    int sy = copy != nullptr ? 0 : plan.source.top;
    // Skips what was cut off at the left and top: a target starting at column -5 and shown from 0
    // begins five pixels into the source.
    sx += shown.left - plan.target.left;
    sy += shown.top - plan.target.top;
    SDL_RenderFlush(renderer_); // what was queued before lands first
    const bool lock = SDL_MUSTLOCK(frame);
    if (lock && SDL_LockSurface(frame) != 0) {
        return;
    }
    const int framePitch = frame->pitch / 4;
    auto* target = static_cast<std::uint32_t*>(frame->pixels) + static_cast<std::ptrdiff_t>(shown.top) * framePitch +
                   shown.left;
    const std::uint32_t* from = pixels + static_cast<std::ptrdiff_t>(sy) * pitch + sx;
    SoftwareBlitter::blend(from, pitch, target, framePitch, shown.right - shown.left, shown.bottom - shown.top, tint,
                           texture.opaque_);
    if (lock) {
        SDL_UnlockSurface(frame);
    }
}

// Blends a turned or slanted picture into the frame. True means the draw is dealt with, even if
// nothing was to be seen or an error was logged; false means the caller has to draw it as
// triangles.
bool Renderer::blitParallelogram(const Texture& texture, const Rect& source, const Quad& destination,
                                 ColorBytes tint) {
    SDL_Surface* frame = frameSurface();
    if (frame == nullptr || frame->format->format != textureFormat || !parallelogram(destination)) {
        return false;
    }
    const int w = static_cast<int>(std::lround(source.width));
    const int h = static_cast<int>(std::lround(source.height));
    const int sx = static_cast<int>(std::lround(source.x));
    const int sy = texture.height_ - static_cast<int>(std::lround(source.y)) - h;
    // The start pointer is computed from these numbers, so a source reaching outside the picture
    // would read foreign memory; such draws go to the triangle path.
    if (w <= 0 || h <= 0 || sx < 0 || sy < 0 || sx + w > texture.width_ || sy + h > texture.height_) {
        return false;
    }
    // Pixel space: s runs along bottom-left -> bottom-right, t from the top-left corner down.
    const Vec2 origin = toPixels(destination.corners[3]);
    const Vec2 across = toPixels(destination.corners[2]) - origin;
    const Vec2 down = toPixels(destination.corners[0]) - origin;
    // Inverts the map from the picture's unit square to the frame, so each pixel can find its
    // place in the picture. For a quarter turn with origin (100,50), across (0,20) and down
    // (-10,0), det is 200, sPerY is 0.05 and tPerX is -0.1; pixel (95,60) gets s = 3 - 2.5 = 0.5
    // and t = 10 - 9.5 = 0.5, the middle.
    const double det = static_cast<double>(across.x) * down.y - static_cast<double>(across.y) * down.x;
    if (std::abs(det) < 1e-6) {
        return true; // no area: nothing to draw
    }
    const double sPerX = down.y / det;
    const double sPerY = -down.x / det;
    const double tPerX = -across.y / det;
    const double tPerY = across.x / det;
    const SoftwareBlitter::UnitMap map{-(origin.x * sPerX + origin.y * sPerY), sPerX, sPerY,
                                       -(origin.x * tPerX + origin.y * tPerY), tPerX, tPerY};
    const PixelBox box = roughBox(destination.corners).intersect(activeClip_).intersect({0, 0, frame->w, frame->h});
    if (box.empty()) {
        return true;
    }
    // Asked for only once part of the picture is known to show, so one outside the clip does not
    // cause its file to be read again.
    SDL_Texture* handle = ownPixels(texture, true);
    if (handle == nullptr) {
        return true;
    }
    const LockedPixels own(handle);
    if (!own) {
        Log::error("cannot read texture " + texture.name() + ": " + SDL_GetError());
        return true;
    }
    SDL_RenderFlush(renderer_); // what was queued before lands first
    const bool lock = SDL_MUSTLOCK(frame);
    if (lock && SDL_LockSurface(frame) != 0) {
        return true;
    }
    const std::uint32_t* from = own.data() + static_cast<std::ptrdiff_t>(sy) * own.pitch() + sx;
    SoftwareBlitter::blendParallelogram(from, own.pitch(), w, h, static_cast<std::uint32_t*>(frame->pixels),
                                        frame->pitch / 4, map, box.left, box.top, box.right, box.bottom, tint);
    if (lock) {
        SDL_UnlockSurface(frame);
    }
    return true;
}

// The conditions are written as !(x > 0) so that NaN sizes and alphas are refused along with zero
// and negative ones. The owner is checked first, so a foreign texture is reported even when
// nothing would be drawn.
void Renderer::drawTexture(const Texture& texture, const Rect& source, const Quad& destination, Color tint) {
    checkOwned(texture, "Renderer::drawTexture");
    if (clipEmpty_ || !(source.width > 0 && source.height > 0) || !(tint.a > 0)) {
        return;
    }
    DrawCommand command;
    command.kind = DrawKind::Picture;
    command.texture = &texture;
    // The pointer stays the same when updateTexture changes the picture; the stamp is what makes
    // this command differ from last frame's.
    command.stamp = texture.stamp_;
    command.source = source;
    command.destination = destination;
    command.color = tint;
    if (drawsNow(command)) {
        paintPicture(texture, source, destination, tint);
    }
}

// Tries the ways to draw a picture from the quickest on: a blend into the frame's memory, SDL's
// rectangle copy for other upright ones, the parallelogram blend in software, and at last two
// triangles.
void Renderer::paintPicture(const Texture& texture, const Rect& source, const Quad& destination, Color tint) {
    const SDL_Color mod = sdlColor(tint);
    const bool upright = axisAligned(destination);
    if (upright && software_) {
        if (const auto plan = planDirect(texture, source, destination)) {
            blitDirect(texture, *plan, {mod.r, mod.g, mod.b, mod.a});
            return;
        }
    }
    // Reached by accelerated renderers, and in software when planDirect gave no plan, for example
    // for a target larger than it keeps copies of.
    if (upright) {
        SDL_Texture* handle = ownPixels(texture, true);
        if (handle == nullptr) {
            return;
        }
        // An opaque picture drawn opaque needs no blending, which the software renderer copies fast.
        const bool opaque = texture.opaque_ && mod.a == 255;
        // The mode stays on the texture, so it is set on each draw in both directions; otherwise a
        // translucent draw after an opaque one would not blend.
        SDL_SetTextureBlendMode(handle, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        setTextureMod(handle, mod);
        const float texHeight = static_cast<float>(texture.height());
        const SDL_Rect src{static_cast<int>(std::lround(source.x)),
                           static_cast<int>(std::lround(texHeight - source.y - source.height)),
                           static_cast<int>(std::lround(source.width)),
                           static_cast<int>(std::lround(source.height))};
        const auto& c = destination.corners;
        const Vec2 topLeft = toPixels(c[3]);
        const SDL_FRect dst{topLeft.x, topLeft.y, c[1].x - c[0].x, c[3].y - c[0].y};
        SDL_RenderCopyF(renderer_, handle, &src, &dst);
        return;
    }
    if (software_ && blitParallelogram(texture, source, destination, {mod.r, mod.g, mod.b, mod.a})) {
        return;
    }
    // Texture coordinates run from 0 to 1 with v going up, as in Vertex; paintGeometry flips them
    // for SDL.
    const float u0 = source.x / static_cast<float>(texture.width());
    const float u1 = (source.x + source.width) / static_cast<float>(texture.width());
    const float v0 = source.y / static_cast<float>(texture.height());
    const float v1 = (source.y + source.height) / static_cast<float>(texture.height());
    const std::array<Vertex, 4> corners{{{destination.corners[0], tint, {u0, v0}},
                                         {destination.corners[1], tint, {u1, v0}},
                                         {destination.corners[2], tint, {u1, v1}},
                                         {destination.corners[3], tint, {u0, v1}}}};
    constexpr std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    paintGeometry(&texture, corners, indices);
}

// An alpha of zero or NaN draws nothing and is not recorded.
void Renderer::fillQuad(const Quad& quad, Color color) {
    if (clipEmpty_ || !(color.a > 0)) {
        return;
    }
    DrawCommand command;
    command.kind = DrawKind::Fill;
    command.destination = quad;
    command.color = color;
    if (drawsNow(command)) {
        paintFill(quad, color);
    }
}

// Fills upright rectangles as pixel boxes and other quads as two triangles. In software the box
// written is fillBox cut to the clip, the same one measure recorded. SDL's own fill is used when
// there is no frame surface, or when a translucent fill meets a frame in another format.
void Renderer::paintFill(const Quad& quad, Color color) {
    if (axisAligned(quad)) {
        const SDL_Color c = sdlColor(color);
        // An opaque colour covers what is under it: filled as a copy, without blending.
        if (SDL_Surface* frame = frameSurface(); frame != nullptr) {
            if (c.a == SDL_ALPHA_OPAQUE) {
                fillDirect(fillBox(quad).intersect(activeClip_), color);
                return;
            }
            if (frame->format->format == textureFormat) {
                blendFillDirect(*frame, fillBox(quad).intersect(activeClip_), {c.r, c.g, c.b, c.a});
                return;
            }
        }
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        const auto& q = quad.corners;
        const Vec2 topLeft = toPixels(q[3]);
        const SDL_FRect rect{topLeft.x, topLeft.y, q[1].x - q[0].x, q[3].y - q[0].y};
        const bool opaque = c.a == SDL_ALPHA_OPAQUE;
        // An opaque colour needs no blending. The mode is put back afterwards, because the other
        // fills and the triangles without a texture count on blending being on.
        if (opaque) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        }
        SDL_RenderFillRectF(renderer_, &rect);
        if (opaque) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        return;
    }
    const std::array<Vertex, 4> corners{{{quad.corners[0], color, {}},
                                         {quad.corners[1], color, {}},
                                         {quad.corners[2], color, {}},
                                         {quad.corners[3], color, {}}}};
    constexpr std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    paintGeometry(nullptr, corners, indices);
}

// Draws triangles from vertices, taken three at a time, or through indices. All checks run here,
// before the command can be recorded, so a mistake is thrown at the caller who made it and not
// later out of endFrame.
void Renderer::drawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                            std::span<const int> indices) {
    if (texture != nullptr) {
        checkOwned(*texture, "Renderer::drawGeometry");
    }
    const auto count = static_cast<int>(vertices.size());
    if (indices.empty() && vertices.size() % 3 != 0) {
        throw std::invalid_argument("Renderer::drawGeometry: " + std::to_string(count) +
                                    " vertices without indices do not make whole triangles");
    }
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument("Renderer::drawGeometry: " + std::to_string(indices.size()) +
                                    " indices do not make whole triangles");
    }
    // An index past the end would make the rasteriser read beyond the vertices. With no vertices
    // at all, any index fails here.
    for (const int index : indices) {
        if (index < 0 || index >= count) {
            throw std::invalid_argument("Renderer::drawGeometry: index " + std::to_string(index) +
                                        " is outside the " + std::to_string(count) + " vertices");
        }
    }
    if (clipEmpty_ || vertices.empty()) {
        return;
    }
    DrawCommand command;
    command.kind = DrawKind::Triangles;
    command.texture = texture;
    command.stamp = texture != nullptr ? texture->stamp_ : 0;
    if (drawsNow(command, vertices, indices)) {
        paintGeometry(texture, vertices, indices);
    }
}

// Turns vertices into SDL's form, with y and v flipped since SDL counts both from the top, and
// draws them in one call. Also serves paintPicture and paintFill for quads that are not upright.
void Renderer::paintGeometry(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    const auto count = static_cast<int>(vertices.size());
    auto& out = scratch_->vertices;
    out.clear();
    // SDL's software renderer redraws two textured triangles that form an upright rectangle
    // as one rectangle copy, which cannot show a quarter-turned picture. Shifting each
    // corner by a different invisible fraction of a pixel keeps it on the triangle path.
    const bool keepTriangles = software_ && texture != nullptr;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        const Vec2 p = toPixels(v.position);
        // The four corners of a quad move right by 0, 1, 2 and 3 parts in 1024 of a pixel, at most
        // about 0.003, so no two of them share an exact x.
        const float shift = keepTriangles ? static_cast<float>(i % 4) / 1024.0F : 0.0F;
        out.push_back({{p.x + shift, p.y}, sdlColor(v.color), {v.uv.x, 1.0F - v.uv.y}});
    }
    SDL_Texture* handle = texture != nullptr ? ownPixels(*texture, true) : nullptr;
    // A picture that cannot be read draws nothing; going on with a null handle would fill the
    // triangles with plain colour.
    if (texture != nullptr && handle == nullptr) {
        return;
    }
    if (handle != nullptr) {
        // Vertex colours carry the tint here.
        setTextureMod(handle, {255, 255, 255, 255});
        SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, handle, out.data(), count, indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
}

// Made at the first call, so a renderer that draws no text does not pay for it.
TextRenderer& Renderer::text() {
    if (!text_) {
        text_ = std::make_unique<TextRenderer>(*this);
    }
    return *text_;
}

// A recorded frame has not been painted yet, so it is resolved first; draws after this call are
// then painted one by one. On failure the image returned is empty, with no size and no bytes.
ImagePixels Renderer::readPixels() {
    if (recording_ && !resolved_) {
        resolve();
    }
    const int w = width();
    const int h = height();
    ImagePixels image{w, h, std::vector<std::uint8_t>(rgbaBytes(w, h))};
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) != 0) {
        Log::error(std::string("cannot read the frame back: ") + SDL_GetError());
        return {};
    }
    return image;
}

namespace {
// A frame read back in the canvas's own format: a plain copy, so that the conversion to RGBA
// can wait for another thread.
struct CanvasFrame {
    int width = 0;
    int height = 0;
    // Null when the frame could not be read back, and again once recycle has given the memory
    // away.
    std::unique_ptr<std::uint8_t[]> argb;
    std::shared_ptr<SpareBuffer> spare; // where the memory goes once the frame is written

    // Moves the memory out, so a second call does nothing. Nothing returned by rows() may be used
    // afterwards, as it points into this memory.
    void recycle() {
        if (argb) {
            spare->giveBack(std::move(argb), rgbaBytes(width, height));
        }
    }

    ImagePixels toRgba() const {
        if (!argb) {
            return {};
        }
        ImagePixels image{width, height, std::vector<std::uint8_t>(rgbaBytes(width, height))};
        SDL_ConvertPixels(width, height, textureFormat, argb.get(), width * 4, SDL_PIXELFORMAT_RGBA32,
                          image.rgba.data(), width * 4);
        return image;
    }
    // The pixels as they are, for an encoder that reads the channels where they lie.
    PixelRows rows() const {
        // The offsets are listed for red, green, blue and alpha. The word 0xFF102030 lies in
        // little-endian memory as 30 20 10 FF, so its red, 10, is at offset 2 and its alpha at 3.
        const bool little = SDL_BYTEORDER == SDL_LIL_ENDIAN; // ARGB8888 words: B, G, R, A bytes
        return {argb.get(), width, height, static_cast<std::size_t>(width) * 4,
                little ? std::array<std::uint8_t, 4>{2, 1, 0, 3} : std::array<std::uint8_t, 4>{1, 2, 3, 0}};
    }
};
} // namespace

bool Renderer::capturePng(const std::filesystem::path& file, PngEncoding encoding) {
    return grabPng(file, encoding)();
}

// Splits a screenshot in two. Reading the frame back needs the renderer and happens now; the
// function returned converts and writes, and uses no member of this class, so it can be run on
// another thread and after more frames were drawn. It works once: the first run gives the frame's
// memory back and later ones return false.
std::function<bool()> Renderer::grabPng(const std::filesystem::path& file, PngEncoding encoding) {
    // Shared because std::function needs something it can copy, and CanvasFrame holds a
    // unique_ptr.
    auto frame = std::make_shared<CanvasFrame>(CanvasFrame{width(), height(), nullptr, spareFrame_});
    frame->argb = spareFrame_->take(rgbaBytes(frame->width, frame->height));
    // Restarts the count after which endFrame releases the spare memory, so a series of
    // screenshots reuses one buffer.
    framesSinceGrab_ = 0;
    if (SDL_RenderReadPixels(renderer_, nullptr, textureFormat, frame->argb.get(), frame->width * 4) != 0) {
        Log::error(std::string("cannot read the frame back: ") + SDL_GetError());
        // The empty pointer is how the function returned learns that there is nothing to write.
        frame->argb.reset();
    }
    return [frame = std::move(frame), file, encoding] {
        if (!frame->argb) {
            return false;
        }
        if (encoding == PngEncoding::Fast) {
            const bool saved = writeFileAtomically(file, [&frame, &file](const std::filesystem::path& partial) {
                // Lets the encoder work in the frame's own memory. The pixels are lost by that,
                // which is fine as the buffer goes back to the spare right after and is
                // overwritten by the next screenshot.
                const char* failure = writeQuickPng(partial, frame->rows(), frame->argb.get());
                if (failure != nullptr) {
                    Log::error("cannot save " + file.string() + ": " + failure);
                }
                return failure == nullptr;
            });
            frame->recycle();
            return saved;
        }
        const ImagePixels image = frame->toRgba();
        // The RGBA image is a copy of its own, so the buffer is given back before the encoding and
        // another screenshot can take it meanwhile.
        frame->recycle();
        return writeFileAtomically(file, [&image](const std::filesystem::path& partial) {
            return image.savePng(partial, PngEncoding::Compact);
        });
    };
}

// Each callback is called once, by the next endFrame, before the frame is shown. The image passed
// is shared by all callbacks of that frame and gone after them, so one that needs it longer has to
// copy it.
void Renderer::captureAtEndOfFrame(std::function<void(const ImagePixels&)> take) {
    captures_.push_back(std::move(take));
}

// x and y are pixels counted from the top left, unlike the screen coordinates of the draw calls.
// The first read in a recorded frame resolves it. A failed read gives the clear colour, not an
// exception.
Color Renderer::readPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        throw std::out_of_range("Renderer::readPixel: (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") is outside the " + std::to_string(width()) + "x" +
                                std::to_string(height()) + " frame");
    }
    if (recording_ && !resolved_) {
        resolve();
    }
    const SDL_Rect one{x, y, 1, 1};
    std::array<std::uint8_t, 4> rgba{};
    if (SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, rgba.data(), 4) != 0) {
        Log::error(std::string("cannot read a pixel back: ") + SDL_GetError());
        return Color::clear();
    }
    return Color::fromBytes(rgba[0], rgba[1], rgba[2], rgba[3]);
}

} // namespace lumora
