// A picture file through the PNG decoder: saved pictures in the gallery and the album can be
// anything a full disk or a broken copy leaves behind.
#include "engine/render/PngDecode.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <libdeflate.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The decoder reads files, so each input is written to one scratch file of this process.
const std::filesystem::path& scratchFile() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("lumora-fuzz-png-" + std::to_string(::getpid()) + ".png");
    return file;
}

// Mutations nearly always break a chunk's checksum, and a file with a wrong checksum is refused
// before its pixels are read: each chunk that fits gets its checksum mended, so the inputs reach
// the inflating and unfiltering.
void mendChecksums(std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t signature = 8;
    for (std::size_t at = signature; bytes.size() - at >= 12;) {
        const std::size_t length = (std::size_t{bytes[at]} << 24) | (std::size_t{bytes[at + 1]} << 16) |
                                   (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
        if (length > bytes.size() - at - 12) {
            return;
        }
        const std::uint32_t crc = libdeflate_crc32(0, bytes.data() + at + 4, length + 4);
        std::uint8_t* stored = bytes.data() + at + 8 + length;
        for (int i = 0; i < 4; ++i) {
            stored[i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        }
        at += length + 12;
    }
}

// Every decoded pixel is read, so a short or misplaced buffer shows up under the sanitizers.
std::uint32_t touchPixels(const SDL_Surface& surface) {
    std::uint32_t sum = 0;
    const auto* rows = static_cast<const std::uint8_t*>(surface.pixels);
    for (int y = 0; y < surface.h; ++y) {
        const std::uint8_t* row = rows + static_cast<std::ptrdiff_t>(y) * surface.pitch;
        for (int x = 0; x < surface.w * 4; ++x) {
            sum += row[x];
        }
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* out = std::fopen(scratchFile().c_str(), "wb");
    if (out == nullptr) {
        return 0;
    }
    std::vector<std::uint8_t> bytes(data, data + size);
    if (bytes.size() >= 8) {
        mendChecksums(bytes);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    if (const auto surface = lumora::decodePngArgb(scratchFile())) {
        volatile std::uint32_t sum = touchPixels(*surface);
        static_cast<void>(sum);
    }
    return 0;
}
