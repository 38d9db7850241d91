/*
 * Measures clips and reads the WAV files they come from. The samples pass through two filters in a
 * row, their squares are averaged over overlapping blocks, and two gating passes choose the blocks
 * that count. Silence is reported as -200 dB, because a logarithm of zero has no finite value.
 */
#include "tools/media/Loudness.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <numeric>
#include <stdexcept>

namespace lumora::media {

namespace {

// A second-order filter with its coefficients divided by a0. z1 and z2 carry the past from sample
// to sample, so a clip needs fresh filters and its samples in order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;

    double step(double x) {
        const double y = b0 * x + z1;
        // z1 must be updated first, since it needs the z2 of the previous sample.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of the K-weighting curve (a high shelf for the head, a high pass for the low end),
// derived for any sample rate from their analogue shapes.
Biquad headShelf(int rate) {
    const double k = std::tan(std::numbers::pi * 1681.974450955533 / rate);
    const double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad lowCut(int rate) {
    const double k = std::tan(std::numbers::pi * 38.13547087602444 / rate);
    const double q = 0.5003270373238773;
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double lufs(double meanSquare) { return meanSquare <= 0 ? -200.0 : -0.691 + 10.0 * std::log10(meanSquare); }

} // namespace

double Loudness::of(const std::vector<float>& samples, int rate) {
    if (rate <= 0) throw std::invalid_argument("Loudness::of needs a sample rate");
    Biquad shelf = headShelf(rate);
    Biquad cut = lowCut(rate);
    std::vector<double> squares(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double y = cut.step(shelf.step(samples[i]));
        squares[i] = y * y;
    }
    // At 48000 Hz a block is 19200 samples and the hop 4800.
    const std::size_t block = static_cast<std::size_t>(rate * 0.4);
    const std::size_t hop = block / 4;
    std::vector<double> blocks;
    // The first round always runs, even for an empty clip. The ends are clamped to the data while
    // the sum is still divided by the full block length, which is what pads a short clip with
    // silence. Later blocks must fit completely.
    for (std::size_t start = 0; blocks.empty() || start + block <= squares.size(); start += hop) {
        const auto from = squares.begin() + static_cast<std::ptrdiff_t>(std::min(start, squares.size()));
        const auto to = squares.begin() + static_cast<std::ptrdiff_t>(std::min(start + block, squares.size()));
        blocks.push_back(std::accumulate(from, to, 0.0) / static_cast<double>(block));
    }
    // Averages the energies of the blocks above the gate, not their decibel values; 0 means that
    // no block passed.
    auto gatedMean = [&blocks](double gate) {
        double sum = 0;
        int count = 0;
        for (double b : blocks)
            if (lufs(b) > gate) sum += b, ++count;
        return count == 0 ? 0.0 : sum / count;
    };
    const double ungated = gatedMean(kSilent);
    if (ungated == 0) return -200.0;
    // An ungated level of -20 sets the gate at -30; one of -65 would give -75, so the gate stays
    // at -70.
    return lufs(gatedMean(std::max(kSilent, lufs(ungated) - 10.0)));
}

double Loudness::peakDb(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak <= 0 ? -200.0 : 20.0 * std::log10(peak);
}

std::vector<float> Loudness::readWav(const std::filesystem::path& file, int& rate) {
    SDL_AudioSpec format{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.string().c_str(), &format, &bytes, &length) == nullptr)
        throw std::runtime_error(file.string() + " does not decode: " + SDL_GetError());
    const bool mono16 = format.format == AUDIO_S16LSB && format.channels == 1;
    std::vector<float> samples;
    if (mono16) {
        samples.resize(length / 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // Joining the bytes by hand, low byte first, does not depend on the host's byte order.
            // Bytes 00 80 give -32768, hence -1.0.
            const auto lo = static_cast<std::uint16_t>(bytes[2 * i]);
            const auto hi = static_cast<std::uint16_t>(bytes[2 * i + 1]);
            samples[i] = static_cast<float>(static_cast<std::int16_t>(lo | (hi << 8))) / 32768.0f;
        }
    }
    // Released before the format check throws, so a rejected file gives its buffer back too.
    SDL_FreeWAV(bytes);
    if (!mono16) throw std::runtime_error(file.string() + " is not mono 16-bit PCM");
    rate = format.freq;
    return samples;
}

} // namespace lumora::media
