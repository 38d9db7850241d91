#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lumora::media {

// Opens a media file the way the app will (SDL_image, SDL's WAV reader, the font renderer, the JSON
// parser) and says what is wrong with it.
class ResourceProbe {
public:
    // The file for a resource path written without extension, trying the extensions the engine tries.
    static std::optional<std::filesystem::path> locate(const std::filesystem::path& resourceFolder,
                                                       const std::string& resourcePath);
    // Empty when the file exists and decodes to something non-empty; else what is wrong.
    static std::string problem(const std::filesystem::path& file);
};

} // namespace lumora::media
