#include "engine/render/PngDecode.h"

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <libdeflate.h>
#include <optional>
#include <png.h>
#include <span>
#include <string_view>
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

// A broken or hostile header can claim any size; no picture of ours comes near this one (16384
// pixels a side, 256 MiB of pixels), and a claim beyond it is refused before anything is made.
constexpr int maxSide = 16384;
constexpr std::size_t maxPixels = std::size_t{1} << 26;

bool plausibleSize(long long width, long long height) {
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide &&
           static_cast<std::size_t>(width) * static_cast<std::size_t>(height) <= maxPixels;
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
    if (!plausibleSize(width, height)) {
        return false;
    }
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

std::shared_ptr<SDL_Surface> decodeWithLibpng(const std::filesystem::path& file) {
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
    return std::shared_ptr<SDL_Surface>(surface.release(), SurfaceFree{});
}

// The common kind, 8-bit RGBA without interlacing, is read here without libpng: the image data is
// inflated whole into the memory that becomes the pixels, and each row is unfiltered in place.

constexpr std::uint8_t pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t bigEndianAt(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           bytes[3];
}

std::optional<std::vector<std::uint8_t>> readWhole(const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 65536> block{};
    std::size_t got = 0;
    while ((got = std::fread(block.data(), 1, block.size(), in)) > 0) {
        bytes.insert(bytes.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got));
    }
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    return failed ? std::nullopt : std::optional(std::move(bytes));
}

struct QuickPng {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> joined; // the image data when it comes in several chunks
    std::span<const std::uint8_t> data;
};

// Walks the chunks, each checked against its CRC; nothing when the file is not of the quick
// kind or not a well-formed PNG (libpng then reads it, or says why it cannot).
std::optional<QuickPng> quickChunks(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < sizeof pngSignature || std::memcmp(bytes.data(), pngSignature, sizeof pngSignature) != 0) {
        return std::nullopt;
    }
    QuickPng png;
    std::vector<std::span<const std::uint8_t>> parts;
    bool header = false;
    for (std::size_t at = sizeof pngSignature;;) {
        if (bytes.size() - at < 12) {
            return std::nullopt;
        }
        const std::size_t length = bigEndianAt(bytes.data() + at);
        if (length > bytes.size() - at - 12) {
            return std::nullopt;
        }
        const std::uint8_t* type = bytes.data() + at + 4;
        const std::uint8_t* body = type + 4;
        if (libdeflate_crc32(0, type, length + 4) != bigEndianAt(body + length)) {
            return std::nullopt;
        }
        at += length + 12;
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        if (!header) {
            // 8 bits, colour type 6 (RGBA), deflate, the standard filters, no interlacing
            if (name != "IHDR" || length != 13 || std::memcmp(body + 8, "\x08\x06\0\0\0", 5) != 0) {
                return std::nullopt;
            }
            const std::uint32_t width = bigEndianAt(body);
            const std::uint32_t height = bigEndianAt(body + 4);
            if (!plausibleSize(width, height)) {
                return std::nullopt;
            }
            png.width = static_cast<int>(width);
            png.height = static_cast<int>(height);
            header = true;
        } else if (name == "IDAT") {
            parts.emplace_back(body, length);
        } else if (name == "IEND") {
            break;
        } else if ((type[0] & 0x20) == 0 && name != "PLTE") {
            return std::nullopt; // a critical chunk this reader does not know
        }
    }
    if (parts.size() == 1) {
        png.data = parts.front();
    } else {
        for (const auto& part : parts) {
            png.joined.insert(png.joined.end(), part.begin(), part.end());
        }
        png.data = png.joined;
    }
    return png;
}

// A pixel's four bytes as one word, in the byte order of ARGB8888 (from the RGBA of the file).
std::uint32_t argbFromRgba(const std::uint8_t* rgba) {
    std::uint32_t word = 0;
    std::memcpy(&word, rgba, 4);
    if constexpr (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
        return (word & 0xff00ff00U) | ((word >> 16) & 0xffU) | ((word & 0xffU) << 16); // B, G, R, A
    } else {
        return (word >> 8) | (word << 24); // A, R, G, B
    }
}

// Each byte of a plus the same byte of b, modulo 256.
std::uint32_t addBytes(std::uint32_t a, std::uint32_t b) {
    return ((a & 0x7f7f7f7fU) + (b & 0x7f7f7f7fU)) ^ ((a ^ b) & 0x80808080U);
}

// Each byte of a and b averaged, rounded down.
std::uint32_t averageBytes(std::uint32_t a, std::uint32_t b) {
    return (a & b) + (((a ^ b) & 0xfefefefeU) >> 1);
}

using ByteLanes = std::uint8_t __attribute__((vector_size(4)));
using Lanes = std::int16_t __attribute__((vector_size(8)));

Lanes lanesOf(std::uint32_t word) {
    ByteLanes bytes;
    std::memcpy(&bytes, &word, 4);
    return __builtin_convertvector(bytes, Lanes);
}

std::uint32_t wordOf(Lanes lanes) {
    const ByteLanes bytes = __builtin_convertvector(lanes, ByteLanes);
    std::uint32_t word = 0;
    std::memcpy(&word, &bytes, 4);
    return word;
}

Lanes magnitude(Lanes lanes) {
    const Lanes sign = lanes >> 15;
    return (lanes ^ sign) - sign;
}

// The Paeth predictor of each byte: whichever of left, up and up-left is nearest left + up - up-left.
Lanes paethLanes(Lanes a, Lanes b, Lanes c) {
    const Lanes towardsB = b - c;
    const Lanes towardsA = a - c;
    const Lanes both = towardsA + towardsB;
    const Lanes pa = magnitude(towardsB);
    const Lanes pb = magnitude(towardsA);
    const Lanes pc = magnitude(both);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

// Unfilters one row of RGBA into ARGB8888. The filters work on each byte with the same byte of the
// pixel to the left and above, so they work the same on the bytes in the order of the result.
template <int filter>
void unfilterRow(const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* above, int width) {
    std::uint32_t left = 0;
    Lanes leftLanes{};
    Lanes upLeftLanes{};
    for (int x = 0; x < width; ++x, in += 4, out += 4) {
        const std::uint32_t raw = argbFromRgba(in);
        std::uint32_t up = 0;
        if (above != nullptr) {
            std::memcpy(&up, above + 4 * static_cast<std::size_t>(x), 4);
        }
        std::uint32_t pixel = raw;
        if constexpr (filter == 1) {
            pixel = addBytes(raw, left);
        } else if constexpr (filter == 2) {
            pixel = addBytes(raw, up);
        } else if constexpr (filter == 3) {
            pixel = addBytes(raw, averageBytes(left, up));
        } else if constexpr (filter == 4) {
            const Lanes upLanes = lanesOf(up);
            leftLanes = (lanesOf(raw) + paethLanes(leftLanes, upLanes, upLeftLanes)) & 0xff;
            upLeftLanes = upLanes;
            pixel = wordOf(leftLanes);
        }
        std::memcpy(out, &pixel, 4);
        left = pixel;
    }
}

constexpr std::uint8_t paethFilter = 4;

// Two rows filtered with Paeth, the second below the first, unfiltered side by side: the second
// row's pixel needs the first's above it, not its whole row, so the two chains of work from each
// pixel to the next overlap. Each filtered pixel is read before anything is written over it.
void unfilterPaethRows(const std::uint8_t* in, const std::uint8_t* inBelow, std::uint8_t* out,
                       const std::uint8_t* above, int width) {
    std::uint8_t* const outBelow = out + 4 * static_cast<std::size_t>(width);
    Lanes left{};
    Lanes upLeft{};
    Lanes leftBelow{};
    for (int x = 0; x < width; ++x) {
        const auto at = 4 * static_cast<std::size_t>(x);
        const Lanes raw = lanesOf(argbFromRgba(in + at));
        const Lanes rawBelow = lanesOf(argbFromRgba(inBelow + at));
        std::uint32_t up = 0;
        if (above != nullptr) {
            std::memcpy(&up, above + at, 4);
        }
        const Lanes upLanes = lanesOf(up);
        const Lanes pixel = (raw + paethLanes(left, upLanes, upLeft)) & 0xff;
        const Lanes pixelBelow = (rawBelow + paethLanes(leftBelow, pixel, left)) & 0xff;
        const std::uint32_t words[2] = {wordOf(pixel), wordOf(pixelBelow)};
        std::memcpy(out + at, &words[0], 4);
        std::memcpy(outBelow + at, &words[1], 4);
        upLeft = upLanes;
        left = pixel;
        leftBelow = pixelBelow;
    }
}

bool unfilterRow(std::uint8_t filter, const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* above,
                 int width) {
    switch (filter) {
    case 0: unfilterRow<0>(in, out, above, width); return true;
    case 1: unfilterRow<1>(in, out, above, width); return true;
    case 2: unfilterRow<2>(in, out, above, width); return true;
    case 3: unfilterRow<3>(in, out, above, width); return true;
    case 4: unfilterRow<4>(in, out, above, width); return true;
    default: return false;
    }
}

struct Pixels {
    std::unique_ptr<std::uint8_t[]> memory;
    SDL_Surface* surface = nullptr;
    ~Pixels() { SDL_FreeSurface(surface); }
};

std::shared_ptr<SDL_Surface> decodeQuick(const QuickPng& png) {
    const auto rowBytes = static_cast<std::size_t>(png.width) * 4;
    const std::size_t filteredBytes = (rowBytes + 1) * static_cast<std::size_t>(png.height);
    // The filtered rows lie a row further on than the result's, so that a row's result never
    // reaches its own filtered bytes, and the next row's result only bytes of this row read already.
    auto memory = std::make_unique_for_overwrite<std::uint8_t[]>(rowBytes + filteredBytes);
    std::uint8_t* const filteredRows = memory.get() + rowBytes;
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (inflater == nullptr) {
        return nullptr;
    }
    std::size_t inflated = 0;
    const libdeflate_result result = libdeflate_zlib_decompress(inflater, png.data.data(), png.data.size(),
                                                                filteredRows, filteredBytes, &inflated);
    libdeflate_free_decompressor(inflater);
    if (result != LIBDEFLATE_SUCCESS || inflated != filteredBytes) {
        return nullptr;
    }
    const auto filteredRow = [&](int y) { return filteredRows + static_cast<std::size_t>(y) * (rowBytes + 1); };
    for (int y = 0; y < png.height;) {
        const std::uint8_t* filtered = filteredRow(y);
        std::uint8_t* out = memory.get() + static_cast<std::size_t>(y) * rowBytes;
        const std::uint8_t* above = y > 0 ? out - rowBytes : nullptr;
        if (filtered[0] == paethFilter && y + 1 < png.height && filteredRow(y + 1)[0] == paethFilter) {
            unfilterPaethRows(filtered + 1, filteredRow(y + 1) + 1, out, above, png.width);
            y += 2;
            continue;
        }
        if (!unfilterRow(filtered[0], filtered + 1, out, above, png.width)) {
            return nullptr;
        }
        ++y;
    }
    auto pixels = std::make_shared<Pixels>();
    pixels->surface = SDL_CreateRGBSurfaceWithFormatFrom(memory.get(), png.width, png.height, 32,
                                                         static_cast<int>(rowBytes), SDL_PIXELFORMAT_ARGB8888);
    if (pixels->surface == nullptr) {
        return nullptr;
    }
    pixels->memory = std::move(memory);
    return std::shared_ptr<SDL_Surface>(pixels, pixels->surface);
}

} // namespace

std::shared_ptr<SDL_Surface> decodePngArgb(const std::filesystem::path& file) {
    const auto bytes = readWhole(file);
    if (!bytes) {
        return nullptr;
    }
    if (const auto png = quickChunks(*bytes)) {
        if (auto surface = decodeQuick(*png)) {
            return surface;
        }
    }
    return decodeWithLibpng(file);
}

} // namespace lumora
