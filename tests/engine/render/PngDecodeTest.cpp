/*
 * Checks decodePngArgb against SDL_image by writing small PNG files with libpng into a temporary
 * folder and reading them back both ways. The first test walks a table of colour types, depths,
 * gammas, filters and chunk sizes and compares the two results pixel by pixel. The second hands
 * the decoder cut, altered, fake and absent files and expects null. Both take their pictures from
 * one writer, which must have closed its file before a reader opens it.
 */
#include "engine/render/PngDecode.h"

#include "tests/engine/store/TempFolder.h"

#include <SDL_image.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>

namespace lumora {
namespace {

// One row of the test table, filled by position. The defaults at the end let a row name only what
// it changes, so the plain kinds stop after the fourth value.
struct PngKind {
    const char* name;
    int colorType;
    int bitDepth;
    bool transparentEntry; // a tRNS chunk
    double gamma = 0;      // a gAMA chunk unless 0
    int filters = 0;       // the row filters the writer may use (PNG_FILTER_...); 0 for its own choice
    bool smallChunks = false; // the image data split over many IDAT chunks
};

// Writes a small picture of the given kind whose samples vary across every channel and bit.
void writePng(const std::filesystem::path& path, const PngKind& kind) {
    // An odd side leaves the last byte of a packed row partly used: at 2 bits, 23 pixels take 46
    // bits in 6 bytes, and at 4 bits they take 92 bits in 12.
    constexpr int side = 23;
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, side, side, kind.bitDepth, kind.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    // Sixteen entries cover every index that 4 bits can hold. Their alphas run from 0 to 15 * 17 =
    // 255, so both ends of the range occur.
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < 16; ++i) {
            palette.push_back({static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9),
                               static_cast<png_byte>(i * i)});
            alphas.push_back(static_cast<png_byte>(i * 17));
        }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    if (kind.transparentEntry) {
        png_color_16 key{1, 40, 40, 40, 40};
        // A palette passes its 16 alphas here. Other colour types pass none, and then the key
        // names the one colour that counts as transparent.
        png_set_tRNS(png, info, alphas.empty() ? nullptr : alphas.data(), static_cast<int>(alphas.size()),
                     &key);
    }
    if (kind.gamma != 0) {
        png_set_gAMA(png, info, kind.gamma);
    }
    if (kind.filters != 0) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, kind.filters);
    }
    if (kind.smallChunks) {
        // libpng writes out an IDAT chunk each time its compression buffer fills, so a 16-byte
        // buffer spreads the picture over many of them.
        png_set_compression_buffer_size(png, 16);
    }
    // This writes the chunks that come before the image data, so the palette, transparency and
    // gamma have to be set by now.
    png_write_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    for (int y = 0; y < side; ++y) {
        std::vector<png_byte> row(rowBytes);
        for (std::size_t i = 0; i < rowBytes; ++i) {
            // Mixes row and byte position, so that neither rows nor columns simply repeat: y = 1,
            // i = 1 gives 60 ^ 11 = 55.
            const auto value = static_cast<png_byte>(((y * 37 + static_cast<int>(i) * 23) ^ (y * static_cast<int>(i) * 11)) & 0xff);
            // An 8-bit index could point past the 16 entries and is brought into range. At 4 bits
            // each half of the byte is a valid index already.
            row[i] = kind.colorType == PNG_COLOR_TYPE_PALETTE && kind.bitDepth == 8 ? value % 16 : value;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// Straight into ARGB8888, each kind of PNG gives exactly what the general loader and a conversion give.
TEST(PngDecodeTest, EveryKindOfPngMatchesTheGeneralLoaderConverted) {
    // The filter and small-chunk rows store the same samples as "rgba", since both change only how
    // the data is packed and not the picture.
    const PngKind kinds[] = {
        {"rgba", PNG_COLOR_TYPE_RGBA, 8, false},
        {"rgba16", PNG_COLOR_TYPE_RGBA, 16, false},
        {"rgb", PNG_COLOR_TYPE_RGB, 8, false},
        {"rgbKey", PNG_COLOR_TYPE_RGB, 8, true},
        {"gray", PNG_COLOR_TYPE_GRAY, 8, false},
        {"gray2", PNG_COLOR_TYPE_GRAY, 2, false},
        {"grayAlpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, false},
        {"paletteAlpha", PNG_COLOR_TYPE_PALETTE, 8, true},
        {"palette4", PNG_COLOR_TYPE_PALETTE, 4, false},
        {"linearGamma", PNG_COLOR_TYPE_RGBA, 8, false, 1.0},
        {"sRGBGamma", PNG_COLOR_TYPE_RGB, 8, false, 1 / 2.2},
        {"rgbaUnfiltered", PNG_COLOR_TYPE_RGBA, 8, false, 0, PNG_FILTER_NONE},
        {"rgbaSub", PNG_COLOR_TYPE_RGBA, 8, false, 0, PNG_FILTER_SUB},
        {"rgbaUp", PNG_COLOR_TYPE_RGBA, 8, false, 0, PNG_FILTER_UP},
        {"rgbaAverage", PNG_COLOR_TYPE_RGBA, 8, false, 0, PNG_FILTER_AVG},
        {"rgbaPaeth", PNG_COLOR_TYPE_RGBA, 8, false, 0, PNG_FILTER_PAETH},
        {"rgbaInSmallChunks", PNG_COLOR_TYPE_RGBA, 8, false, 0, 0, true},
    };
    TempFolder folder;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const auto path = folder.path() / (std::string(kind.name) + ".png");
        writePng(path, kind);
        const SurfacePtr loaded(IMG_Load(path.c_str()));
        ASSERT_NE(loaded, nullptr);
        const SurfacePtr expected(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        const auto decoded = decodePngArgb(path);
        ASSERT_NE(decoded, nullptr);
        // The format is checked before the pixels are read as 32-bit words below.
        ASSERT_EQ(decoded->format->format, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_EQ(decoded->w, expected->w);
        ASSERT_EQ(decoded->h, expected->h);
        for (int y = 0; y < decoded->h; ++y) {
            // A pitch counts bytes and may differ between the two surfaces, so each row start is
            // worked out from its own surface's pitch.
            const auto* want = static_cast<const Uint32*>(expected->pixels) + y * expected->pitch / 4;
            const auto* got = static_cast<const Uint32*>(decoded->pixels) + y * decoded->pitch / 4;
            for (int x = 0; x < decoded->w; ++x) {
                ASSERT_EQ(got[x], want[x]) << "at " << x << "," << y;
            }
        }
    }
}

TEST(PngDecodeTest, AFileThatIsNoWholePngGivesNothing) {
    TempFolder folder;
    for (const PngKind& kind : {PngKind{"rgb", PNG_COLOR_TYPE_RGB, 8, false}, PngKind{"rgba", PNG_COLOR_TYPE_RGBA, 8, false}}) {
        SCOPED_TRACE(kind.name);
        const auto whole = folder.path() / (std::string(kind.name) + ".png");
        writePng(whole, kind);
        const auto size = std::filesystem::file_size(whole);
        const auto cut = folder.path() / (std::string(kind.name) + "-cut.png");
        std::filesystem::copy_file(whole, cut);
        // Takes off the 12-byte end chunk, the 4-byte checksum of the image data and the last 4
        // bytes of that data.
        std::filesystem::resize_file(cut, size - 20);
        const auto damaged = folder.path() / (std::string(kind.name) + "-damaged.png");
        std::filesystem::copy_file(whole, damaged);
        std::FILE* file = std::fopen(damaged.c_str(), "r+b");
        const auto within = static_cast<long>(size) - 24; // within the image data
        std::fseek(file, within, SEEK_SET);
        const int byte = std::fgetc(file);
        // Reading moved the position on by one, and C also asks for a seek between a read and a
        // write on the same stream.
        std::fseek(file, within, SEEK_SET);
        // Flipping one bit surely changes the byte, while the file keeps its length and chunk
        // layout.
        std::fputc(byte ^ 0x10, file);
        std::fclose(file);
        // The untouched file must decode, or the two failures below would prove nothing.
        EXPECT_NE(decodePngArgb(whole), nullptr);
        EXPECT_EQ(decodePngArgb(cut), nullptr);
        EXPECT_EQ(decodePngArgb(damaged), nullptr);
    }
    const auto notPng = folder.path() / "notPng.png";
    std::FILE* file = std::fopen(notPng.c_str(), "wb");
    // The 8-byte signature is right, so a check of the signature alone would let this file
    // through.
    std::fputs("\x89PNG\r\n\x1a\n not really", file);
    std::fclose(file);
    EXPECT_EQ(decodePngArgb(notPng), nullptr);
    EXPECT_EQ(decodePngArgb(folder.path() / "missing.png"), nullptr);
}

} // namespace
} // namespace lumora
