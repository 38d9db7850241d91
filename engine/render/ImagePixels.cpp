/*
 * Moves pictures between files, memory and plain RGBA bytes. Both load and decode let SDL_image
 * produce a surface, which fromSurface turns into tightly packed rows. savePng checks the picture
 * and then hands it to one of two encoders, chosen by the encoding. Failures in these steps come
 * back as an empty picture or false, with a log line.
 */
#include "engine/render/ImagePixels.h"

#include "engine/core/Log.h"
#include "engine/render/PngEncode.h"
#include "engine/render/SurfacePtr.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <string>

namespace lumora {
namespace {

std::size_t byteCount(int width, int height) {
    // Widening before the multiplication matters: 40000 x 40000 x 4 is 6.4 billion bytes, more
    // than an int holds.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

// Frees the encoder and closes the file on every way out of writePng. libpng accepts null pointers
// here, so a half-finished setup is cleaned up too.
struct PngWrite {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWrite() {
        png_destroy_write_struct(&png, &info);
        if (file != nullptr) {
            std::fclose(file);
        }
    }
};

// The text of the failure, or nullptr once the whole file is written. libpng reports errors by a
// long jump, so nothing with a destructor lives between setjmp and the calls that may jump.
const char* writePng(const std::filesystem::path& path, int width, int height, png_bytep* rows) {
    PngWrite w;
    w.file = std::fopen(path.c_str(), "wb");
    if (w.file == nullptr) {
        return std::strerror(errno);
    }
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    w.info = w.png != nullptr ? png_create_info_struct(w.png) : nullptr;
    if (w.info == nullptr) {
        return "out of memory";
    }
    // A libpng error lands here a second time with a non-zero value. w was filled before setjmp
    // and stays unchanged until the last libpng call, so its members are still valid for the
    // destructor.
    if (setjmp(png_jmpbuf(w.png)) != 0) {
        return "the PNG encoder failed";
    }
    png_init_io(w.png, w.file);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(w.png, w.info);
    png_write_image(w.png, rows);
    png_write_end(w.png, nullptr);
    // Closing flushes the buffered bytes, so a full disk may only show up now. The pointer is
    // cleared whatever the result, because the stream is gone and the destructor must not close it
    // again.
    const int closed = std::fclose(w.file);
    w.file = nullptr;
    return closed == 0 ? nullptr : "the file could not be completed";
}

// Takes over the decoded surface; null means decoding failed, with the reason still in SDL's error
// text.
ImagePixels fromSurface(SDL_Surface* decodedSurface, const std::string& what) {
    SurfacePtr decoded(decodedSurface);
    if (!decoded) {
        Log::error("cannot read picture " + what + ": " + IMG_GetError());
        return {};
    }
    // RGBA32 means the bytes lie in memory as R, G, B, A on either byte order, which is the layout
    // of rgba.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || SDL_LockSurface(rgba.get()) != 0) {
        Log::error("cannot convert picture " + what + ": " + SDL_GetError());
        return {};
    }
    ImagePixels image{rgba->w, rgba->h, std::vector<std::uint8_t>(byteCount(rgba->w, rgba->h))};
    const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int row = 0; row < rgba->h; ++row) {
        // A surface's pitch may exceed width * 4, so rows are copied one by one to drop the
        // padding.
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(row) * rowBytes,
                    source + static_cast<std::ptrdiff_t>(row) * rgba->pitch, rowBytes);
    }
    SDL_UnlockSurface(rgba.get());
    return image;
}

} // namespace

ImagePixels ImagePixels::load(const std::filesystem::path& file) {
    return fromSurface(IMG_Load(file.c_str()), file.string());
}

ImagePixels ImagePixels::decode(std::span<const std::uint8_t> bytes, const std::string& what) {
    // SDL_RWFromConstMem takes its size as an int, so larger input is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        Log::error("cannot read picture " + what + ": " + (bytes.empty() ? "no bytes" : "too large"));
        return {};
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream whether or not decoding succeeds. The stream reads
    // the caller's bytes in place, so they need to live only until this call returns.
    return fromSurface(stream != nullptr ? IMG_Load_RW(stream, 1) : nullptr, what);
}

ImagePixels ImagePixels::shrunkToFit(int maxSide) const {
    const int longest = std::max(width, height);
    if (empty() || maxSide <= 0 || longest <= maxSide) {
        return *this;
    }
    const double factor = static_cast<double>(maxSide) / longest;
    // The floor of 1 keeps thin pictures alive: 1000x3 shrunk to 100 has a factor of 0.1, and its
    // height of 0.3 would round to 0.
    const int w = std::max(1, static_cast<int>(std::lround(width * factor)));
    const int h = std::max(1, static_cast<int>(std::lround(height * factor)));
    ImagePixels small{w, h, std::vector<std::uint8_t>(byteCount(w, h))};
    for (int y = 0; y < h; ++y) {
        // Integer bounds make neighbouring blocks meet without gap or overlap: 5 rows shrunk to 2
        // are split into rows 0-1 and 2-4. The last block ends exactly at the picture's edge.
        const int top = y * height / h;
        const int bottom = std::max(top + 1, (y + 1) * height / h);
        for (int x = 0; x < w; ++x) {
            const int left = x * width / w;
            const int right = std::max(left + 1, (x + 1) * width / w);
            std::array<std::uint64_t, 4> sum{};
            for (int sy = top; sy < bottom; ++sy) {
                const std::uint8_t* row = rgba.data() + (static_cast<std::size_t>(sy) * width + left) * 4;
                for (int sx = left; sx < right; ++sx, row += 4) {
                    for (std::size_t c = 0; c < 4; ++c) {
                        sum[c] += row[c];
                    }
                }
            }
            const auto count = static_cast<std::uint64_t>(bottom - top) * static_cast<std::uint64_t>(right - left);
            std::uint8_t* out = small.rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            for (std::size_t c = 0; c < 4; ++c) {
                // Adding half the count rounds to nearest instead of down: a sum of 10 over 4
                // pixels gives (10 + 2) / 4 = 3.
                out[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
            }
        }
    }
    return small;
}

bool ImagePixels::savePng(const std::filesystem::path& file, PngEncoding encoding) const {
    // Both encoders work from width and height alone, so a buffer of another size would be read
    // past its end or cut short.
    if (empty() || rgba.size() != byteCount(width, height)) {
        Log::error("cannot save " + file.string() +
                   ": the picture is empty or its size does not match its pixels");
        return false;
    }
    const char* failure = nullptr;
    if (encoding == PngEncoding::Fast) {
        failure = writeQuickPng(file, PixelRows{rgba.data(), width, height, static_cast<std::size_t>(width) * 4});
    } else {
        std::vector<png_bytep> rows(static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            // libpng's row type is not const, but writing only reads the rows. The vector lives
            // here, outside writePng, so a long jump cannot skip its destructor.
            rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(rgba.data()) +
                                                static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        }
        failure = writePng(file, width, height, rows.data());
    }
    if (failure != nullptr) {
        Log::error("cannot save " + file.string() + ": " + failure);
        return false;
    }
    return true;
}

} // namespace lumora
