#include "engine/render/PngEncode.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <span>

namespace lumora {
namespace {

constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t maxChunk = std::size_t{1} << 30; // a chunk's length must fit in 31 bits
constexpr std::uint8_t colourRgb = 2;
constexpr std::uint8_t colourRgba = 6;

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
    // libdeflate_crc32 answers a null buffer (an empty chunk's) with the starting value, not the CRC.
    const std::uint32_t typeCrc = libdeflate_crc32(0, head + 4, 4);
    putBigEndian(crc, data.empty() ? typeCrc : libdeflate_crc32(typeCrc, data.data(), data.size()));
    // An empty chunk (IEND) has no data to write, and fwrite takes no null buffer.
    return std::fwrite(head, 1, sizeof head, file) == sizeof head &&
           (data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size()) &&
           std::fwrite(crc, 1, sizeof crc, file) == sizeof crc;
}

bool everyPixelOpaque(const PixelRows& rows) {
    // Every alpha byte 0xff: the bytes of all words ANDed together keep it so (a loop the
    // compiler runs many words at a time).
    for (int y = 0; y < rows.height; ++y) {
        const std::uint8_t* row = rows.pixels + static_cast<std::size_t>(y) * rows.pitch;
        std::uint32_t all = 0xffffffffU;
        for (int x = 0; x < rows.width; ++x) {
            std::uint32_t word = 0;
            std::memcpy(&word, row + 4 * static_cast<std::size_t>(x), 4);
            all &= word;
        }
        std::uint8_t bytes[4];
        std::memcpy(bytes, &all, 4);
        if (bytes[rows.channel[3]] != 0xff) {
            return false;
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

// The image data before deflating into `out`: each row behind its filter byte 0 (none), `channels`
// bytes a pixel. With three channels `out` may be the rows' own memory: each pixel is read whole
// before its bytes are written, a row's filter byte after the row, and so nothing is overwritten
// before it is read.
template <std::size_t channels>
void arrangeRows(const PixelRows& rows, std::uint8_t* out) {
    const std::size_t rowBytes = 1 + static_cast<std::size_t>(rows.width) * channels;
    const auto [r, g, b, a] = rows.channel;
    for (int y = 0; y < rows.height; ++y) {
        std::uint8_t* const row = out + rowBytes * static_cast<std::size_t>(y);
        const std::uint8_t* pixel = rows.pixels + static_cast<std::size_t>(y) * rows.pitch;
        std::uint8_t* to = row + 1;
        for (int x = 0; x < rows.width; ++x, pixel += 4, to += channels) {
            const std::uint8_t rgba[4] = {pixel[r], pixel[g], pixel[b], pixel[a]};
            std::memcpy(to, rgba, channels);
        }
        row[0] = 0;
    }
}

void arrangeRows(const PixelRows& rows, int channels, std::uint8_t* out) {
    if (channels == 3) {
        arrangeRows<3>(rows, out);
    } else {
        arrangeRows<4>(rows, out);
    }
}

// A deflate stream that looks for repeats in two places only, the pixel to the left and the pixel
// above, and codes them with the fixed codes: a frame of flat panels, lines and text is mostly
// such repeats, and finding them costs a fraction of a general search for a slightly larger file.
class RunDeflater {
public:
    RunDeflater(int pixelBytes, std::size_t rowBytes)
        : pixelBytes_(static_cast<std::size_t>(pixelBytes)), rowBytes_(rowBytes),
          left_(distanceCode(pixelBytes_)), above_(rowBytes <= maxDistance ? distanceCode(rowBytes) : Code{}) {
        for (int symbol = 0; symbol < 256; ++symbol) {
            literals_[static_cast<std::size_t>(symbol)] = fixedCode(symbol);
        }
        for (std::size_t length = minMatch; length <= maxMatch; ++length) {
            lengths_[length] = lengthCode(length);
        }
    }

    // The zlib stream of `size` bytes into `out`, which holds at least bound(size); its length.
    std::size_t deflate(const std::uint8_t* in, std::size_t size, std::uint8_t* out) const {
        out[0] = 0x78; // deflate with a 32 KiB window
        out[1] = 0x01; // no dictionary, the check bits of the header
        BitWriter bits{out + 2};
        bits.put(0b011, 3); // the last block, fixed codes
        for (std::size_t at = 0; at < size;) {
            const auto [length, distance] = longestRepeat(in, at, std::min(maxMatch, size - at));
            if (length >= minMatch) {
                bits.put(lengths_[length]);
                bits.put(*distance);
                at += length;
            } else {
                bits.put(literals_[in[at]]);
                ++at;
            }
        }
        bits.put(fixedCode(endOfBlock));
        std::uint8_t* end = bits.finish();
        putBigEndian(end, libdeflate_adler32(1, in, size));
        return static_cast<std::size_t>(end + 4 - out);
    }

    // Every byte a nine-bit literal at worst, plus the header, the block's end and the check.
    static std::size_t bound(std::size_t size) { return size + size / 8 + 16; }

private:
    static constexpr std::size_t minMatch = 3;
    static constexpr std::size_t maxMatch = 258;
    static constexpr std::size_t maxDistance = 32768;
    static constexpr int endOfBlock = 256;

    // Huffman codes go out from their first bit, the rest of the stream from the lowest bit up.
    struct Code {
        std::uint32_t bits = 0;
        int length = 0;
    };

    struct BitWriter {
        std::uint8_t* out;
        std::uint64_t pending = 0;
        int count = 0;
        void put(Code code) { put(code.bits, code.length); }
        void put(std::uint32_t value, int length) {
            pending |= std::uint64_t{value} << count;
            count += length;
            if (count >= 32) {
                for (int i = 0; i < 4; ++i) {
                    *out++ = static_cast<std::uint8_t>(pending >> (8 * i));
                }
                pending >>= 32;
                count -= 32;
            }
        }
        std::uint8_t* finish() {
            for (; count > 0; count -= 8, pending >>= 8) {
                *out++ = static_cast<std::uint8_t>(pending);
            }
            return out;
        }
    };

    static std::uint32_t reversed(std::uint32_t value, int length) {
        std::uint32_t result = 0;
        for (int i = 0; i < length; ++i, value >>= 1) {
            result = (result << 1) | (value & 1);
        }
        return result;
    }

    // The fixed literal/length code of a symbol (0-287).
    static Code fixedCode(int symbol) {
        const auto s = static_cast<std::uint32_t>(symbol);
        if (symbol < 144) {
            return {reversed(0x30 + s, 8), 8};
        }
        if (symbol < 256) {
            return {reversed(0x190 + s - 144, 9), 9};
        }
        if (symbol < 280) {
            return {reversed(s - 256, 7), 7};
        }
        return {reversed(0xc0 + s - 280, 8), 8};
    }

    // A symbol of a base-and-extra-bits table (lengths or distances) with its extra bits behind it.
    static Code withExtraBits(Code code, std::size_t value, std::size_t base, int extraBits) {
        code.bits |= static_cast<std::uint32_t>(value - base) << code.length;
        code.length += extraBits;
        return code;
    }

    static Code lengthCode(std::size_t length) {
        static constexpr std::uint16_t base[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr std::uint8_t extra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        std::size_t i = std::size(base) - 1;
        while (base[i] > length) {
            --i;
        }
        return withExtraBits(fixedCode(257 + static_cast<int>(i)), length, base[i], extra[i]);
    }

    static Code distanceCode(std::size_t distance) {
        static constexpr std::uint16_t base[] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                 33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        std::size_t i = std::size(base) - 1;
        while (base[i] > distance) {
            --i;
        }
        const int extraBits = i < 4 ? 0 : static_cast<int>(i / 2 - 1);
        return withExtraBits({reversed(static_cast<std::uint32_t>(i), 5), 5}, distance, base[i], extraBits);
    }

    // How many bytes from `a` on equal those from `b`, up to `most`.
    static std::size_t sameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t most) {
        std::size_t n = 0;
        for (; n + 8 <= most; n += 8) {
            std::uint64_t x = 0;
            std::uint64_t y = 0;
            std::memcpy(&x, a + n, 8);
            std::memcpy(&y, b + n, 8);
            if (x != y) {
                return n + static_cast<std::size_t>(std::countr_zero(x ^ y)) / 8;
            }
        }
        while (n < most && a[n] == b[n]) {
            ++n;
        }
        return n;
    }

    struct Repeat {
        std::size_t length = 0;
        const Code* distance = nullptr;
    };

    // The longer repeat at `at` of the bytes a pixel back and a row back; a first check of four
    // bytes keeps the cost of bytes that repeat nothing low.
    Repeat longestRepeat(const std::uint8_t* in, std::size_t at, std::size_t most) const {
        Repeat best;
        const auto consider = [&](std::size_t back, const Code& code) {
            if (at >= back && best.length < most) {
                const std::size_t length = sameBytes(in + at, in + at - back, most);
                if (length > best.length) {
                    best = {length, &code};
                }
            }
        };
        if (most >= 4 && at >= pixelBytes_) {
            std::uint32_t here = 0;
            std::uint32_t before = 0;
            std::memcpy(&here, in + at, 4);
            std::memcpy(&before, in + at - pixelBytes_, 4);
            if (here == before) {
                consider(pixelBytes_, left_);
            }
            if (above_.length > 0 && at >= rowBytes_) {
                std::memcpy(&before, in + at - rowBytes_, 4);
                if (here == before) {
                    consider(rowBytes_, above_);
                }
            }
        } else {
            consider(pixelBytes_, left_);
        }
        return best;
    }

    std::size_t pixelBytes_;
    std::size_t rowBytes_;
    Code left_;
    Code above_; // no code when a row is further back than deflate reaches
    std::array<Code, 256> literals_;
    std::array<Code, maxMatch + 1> lengths_;
};

// Deflates the arranged image data and writes the file around it.
const char* writeArranged(const std::filesystem::path& file, const PixelRows& rows, int channels,
                          const std::uint8_t* data, std::size_t size) {
    const RunDeflater deflater(channels, size / static_cast<std::size_t>(rows.height));
    Scratch deflated(RunDeflater::bound(size));
    deflated.size = deflater.deflate(data, size, deflated.data.get());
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

} // namespace

const char* writeQuickPng(const std::filesystem::path& file, const PixelRows& rows, std::uint8_t* overwritable) {
    if (rows.pixels == nullptr || rows.width <= 0 || rows.height <= 0 || rows.pitch < std::size_t{4} * rows.width) {
        return "the picture is empty";
    }
    const int channels = everyPixelOpaque(rows) ? 3 : 4;
    const std::size_t size = (1 + static_cast<std::size_t>(rows.width) * static_cast<std::size_t>(channels)) *
                             static_cast<std::size_t>(rows.height);
    if (channels == 3 && overwritable == rows.pixels) {
        arrangeRows(rows, channels, overwritable);
        return writeArranged(file, rows, channels, overwritable, size);
    }
    const Scratch data(size);
    arrangeRows(rows, channels, data.data.get());
    return writeArranged(file, rows, channels, data.data.get(), size);
}

} // namespace lumora
