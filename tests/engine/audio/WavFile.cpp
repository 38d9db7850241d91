/*
 * Builds a whole WAV file in memory and writes it out in one go. The samples are encoded first,
 * because the header that goes in front of them states their size in bytes. Both parts use the
 * same little-endian helper, so the bytes don't depend on the byte order of the host.
 */
#include "tests/engine/audio/WavFile.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace lumora {
namespace {

// Appends the lowest bytes of value, least significant first: 0x1234 in 2 bytes gives 0x34, 0x12.
// Higher bytes are dropped, and bytes must be at most 4, since a shift by 32 is undefined.
void put(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8U * static_cast<unsigned>(i))) & 0xFFU));
    }
}

void putText(std::vector<char>& out, const char* text) {
    out.insert(out.end(), text, text + std::strlen(text));
}

} // namespace

void writeWav(const std::filesystem::path& file, int sampleRate, int channels, std::uint32_t frames,
              WavEncoding encoding, double amplitude) {
    const int bytesPerSample = encoding == WavEncoding::Unsigned8  ? 1
                               : encoding == WavEncoding::Signed16 ? 2
                               : encoding == WavEncoding::Signed24 ? 3
                                                                   : 4;
    const auto blockAlign = static_cast<std::uint32_t>(bytesPerSample * channels);
    std::vector<char> data;
    for (std::uint32_t f = 0; f < frames; ++f) {
        const double v = amplitude * std::sin(2 * std::numbers::pi * 440.0 * f / sampleRate);
        for (int c = 0; c < channels; ++c) {
            switch (encoding) {
            case WavEncoding::Unsigned8:
                // Eight-bit WAV samples are unsigned with silence at 128, so an amplitude of 1
                // spans 1 to 255.
                put(data, static_cast<std::uint32_t>(std::lround(128 + v * 127)), 1);
                break;
            case WavEncoding::Signed16:
                // A negative sample wraps to unsigned modulo 2^32, so its low bytes are its two's
                // complement form: -1 is stored as FF FF.
                put(data, static_cast<std::uint32_t>(std::lround(v * 32767)), 2);
                break;
            case WavEncoding::Signed24:
                put(data, static_cast<std::uint32_t>(std::lround(v * 8388607)), 3);
                break;
            case WavEncoding::Float32: {
                const auto sample = static_cast<float>(v);
                std::uint32_t bits = 0;
                std::memcpy(&bits, &sample, sizeof bits);
                put(data, bits, 4);
                break;
            }
            }
        }
    }
    std::vector<char> out;
    putText(out, "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file, so the 44-byte header counts as 36.
    // With 22050 bytes of samples the field holds 22086.
    put(out, static_cast<std::uint32_t>(36 + data.size()), 4);
    putText(out, "WAVEfmt ");
    put(out, 16, 4);
    put(out, encoding == WavEncoding::Float32 ? 3 : 1, 2);
    put(out, static_cast<std::uint32_t>(channels), 2);
    put(out, static_cast<std::uint32_t>(sampleRate), 4);
    put(out, static_cast<std::uint32_t>(sampleRate) * blockAlign, 4);
    put(out, blockAlign, 2);
    put(out, static_cast<std::uint32_t>(bytesPerSample * 8), 2);
    putText(out, "data");
    put(out, static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(out.data(), static_cast<std::streamsize>(out.size()));
}

} // namespace lumora
