#pragma once

#include <cstdint>
#include <filesystem>

namespace lumora {

enum class WavEncoding { Unsigned8, Signed16, Signed24, Float32 };

// Writes a WAV file of a sine tone with exactly `frames` frames, so tests know its length.
void writeWav(const std::filesystem::path& file, int sampleRate, int channels, std::uint32_t frames,
              WavEncoding encoding = WavEncoding::Signed16, double amplitude = 0.5);

} // namespace lumora
