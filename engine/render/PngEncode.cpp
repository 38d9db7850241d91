#include "engine/render/PngEncode.h"

#include <algorithm>
#include <cstdio>
#include <libdeflate.h>
#include <memory>
#include <span>

namespace lumora {
namespace {

constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t maxChunk = std::size_t{1} << 30; // a chunk's length must fit in 31 bits
constexpr std::uint8_t colourRgb = 2;
constexpr std::uint8_t colourRgba = 6;

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

void putBigEndian(std::uint8_t* out, std::uint32_t value) {
    out[0] = static_cast<std::uint8_t>(value >> 24);
    out[1] = static_cast<std::uint8_t>(value >> 16);
    out[2] = static_cast<std::uint8_t>(value >> 8);
    out[3] = static_cast<std::uint8_t>(value);
}

// Length, type, data and the CRC of type and data.
bool writeChunk(std::FILE* file, const char (&type)[5], std::span<const std::uint8_t> data) {
    std::uint8_t head[8];
    putBigEndian(head, static_cast<std::uint32_t>(data.size()));
    std::copy(type, type + 4, head + 4);
    std::uint8_t crc[4];
    putBigEndian(crc, libdeflate_crc32(libdeflate_crc32(0, head + 4, 4), data.data(), data.size()));
    return std::fwrite(head, 1, sizeof head, file) == sizeof head &&
           std::fwrite(data.data(), 1, data.size(), file) == data.size() &&
           std::fwrite(crc, 1, sizeof crc, file) == sizeof crc;
}

bool everyPixelOpaque(const PixelRows& rows) {
    const std::uint8_t alpha = rows.channel[3];
    for (int y = 0; y < rows.height; ++y) {
        const std::uint8_t* pixel = rows.pixels + static_cast<std::size_t>(y) * rows.pitch;
        for (int x = 0; x < rows.width; ++x, pixel += 4) {
            if (pixel[alpha] != 0xff) {
                return false;
            }
        }
    }
    return true;
}

// Memory that is written before it is read, so not cleared first: a screenshot's buffers are
// megabytes, and most of the deflate output's bound is never touched.
struct Scratch {
    explicit Scratch(std::size_t count) : data(std::make_unique_for_overwrite<std::uint8_t[]>(count)), size(count) {}
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size;
};

// The image data before deflating: each row behind its filter byte 0 (none), `channels` bytes a pixel.
Scratch unfilteredRows(const PixelRows& rows, int channels) {
    const std::size_t rowBytes = 1 + static_cast<std::size_t>(rows.width) * static_cast<std::size_t>(channels);
    Scratch data(rowBytes * static_cast<std::size_t>(rows.height));
    const auto [r, g, b, a] = rows.channel;
    for (int y = 0; y < rows.height; ++y) {
        std::uint8_t* out = data.data.get() + rowBytes * static_cast<std::size_t>(y);
        *out++ = 0;
        const std::uint8_t* pixel = rows.pixels + static_cast<std::size_t>(y) * rows.pitch;
        for (int x = 0; x < rows.width; ++x, pixel += 4, out += channels) {
            out[0] = pixel[r];
            out[1] = pixel[g];
            out[2] = pixel[b];
            if (channels == 4) {
                out[3] = pixel[a];
            }
        }
    }
    return data;
}

} // namespace

const char* writeQuickPng(const std::filesystem::path& file, const PixelRows& rows) {
    if (rows.pixels == nullptr || rows.width <= 0 || rows.height <= 0) {
        return "the picture is empty";
    }
    const int channels = everyPixelOpaque(rows) ? 3 : 4;
    const Scratch data = unfilteredRows(rows, channels);
    const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(libdeflate_alloc_compressor(1));
    if (!compressor) {
        return "out of memory";
    }
    Scratch deflated(libdeflate_zlib_compress_bound(compressor.get(), data.size));
    deflated.size = libdeflate_zlib_compress(compressor.get(), data.data.get(), data.size, deflated.data.get(),
                                             deflated.size);
    if (deflated.size == 0) {
        return "the PNG encoder failed";
    }
    std::uint8_t header[13] = {};
    putBigEndian(header, static_cast<std::uint32_t>(rows.width));
    putBigEndian(header + 4, static_cast<std::uint32_t>(rows.height));
    header[8] = 8; // bits a sample; compression, filter method and interlacing stay 0
    header[9] = channels == 3 ? colourRgb : colourRgba;
    std::unique_ptr<std::FILE, FileClose> out(std::fopen(file.c_str(), "wb"));
    if (!out) {
        return "the file cannot be created";
    }
    bool written = std::fwrite(signature, 1, sizeof signature, out.get()) == sizeof signature &&
                   writeChunk(out.get(), "IHDR", header);
    const std::span<const std::uint8_t> stream(deflated.data.get(), deflated.size);
    for (std::size_t at = 0; written && at < stream.size(); at += maxChunk) {
        written = writeChunk(out.get(), "IDAT", stream.subspan(at, std::min(maxChunk, stream.size() - at)));
    }
    written = written && writeChunk(out.get(), "IEND", {});
    const bool closed = std::fclose(out.release()) == 0;
    return written && closed ? nullptr : "the file could not be completed";
}

} // namespace lumora
