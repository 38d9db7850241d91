#include "engine/render/PngDecode.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>
#include <vector>

namespace lumora {
namespace {

struct PngRead {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rows; // here, not on the stack that a failure jumps out of
    ~PngRead() {
        png_destroy_read_struct(&png, &info, nullptr);
        if (file != nullptr) {
            std::fclose(file);
        }
    }
};

// The general loader reads a file that fails here again, and says why.
[[noreturn]] void giveUp(png_structp png, png_const_charp /*message*/) {
    png_longjmp(png, 1);
}
void ignore(png_structp /*png*/, png_const_charp /*message*/) {}

// Every kind of PNG as 8-bit B, G, R, A bytes (ARGB8888 on a little-endian machine) or A, R, G, B
// (on a big-endian one): palettes, grey and transparent colours expanded, 16-bit samples cut to
// their high byte, gamma left as it is, as the general loader does.
void askForArgb(png_structp png) {
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
        png_set_bgr(png);
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    } else {
        png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
        png_set_swap_alpha(png);
    }
    png_set_interlace_handling(png);
}

// Fills `surface` (made once the size is known); false when libpng gives up on the file.
bool readInto(PngRead& read, SurfacePtr& surface) {
    if (setjmp(png_jmpbuf(read.png)) != 0) {
        return false;
    }
    png_init_io(read.png, read.file);
    png_read_info(read.png, read.info);
    askForArgb(read.png);
    png_read_update_info(read.png, read.info);
    const auto width = static_cast<int>(png_get_image_width(read.png, read.info));
    const auto height = static_cast<int>(png_get_image_height(read.png, read.info));
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        return false;
    }
    read.rows.resize(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        read.rows[static_cast<std::size_t>(y)] = static_cast<png_bytep>(surface->pixels) + y * surface->pitch;
    }
    png_read_image(read.png, read.rows.data());
    png_read_end(read.png, nullptr);
    return true;
}

} // namespace

SurfacePtr decodePngArgb(const std::filesystem::path& file) {
    PngRead read;
    read.file = std::fopen(file.c_str(), "rb");
    if (read.file == nullptr) {
        return nullptr;
    }
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, giveUp, ignore);
    read.info = read.png != nullptr ? png_create_info_struct(read.png) : nullptr;
    if (read.info == nullptr) {
        return nullptr;
    }
    SurfacePtr surface;
    if (!readInto(read, surface)) {
        return nullptr;
    }
    return surface;
}

} // namespace lumora
