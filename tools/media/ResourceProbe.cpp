/*
 * Finds media files by trying extensions in turn and tests them by really loading them, choosing
 * the loader by extension. The helpers return a short problem text, or an empty string when
 * nothing is wrong, and release what they loaded before returning.
 */
#include "tools/media/ResourceProbe.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace lumora::media {

namespace {

// The order decides which file wins when two share a name: a .png is found before a .jpg.
constexpr const char* kExtensions[] = {".png", ".jpg", ".wav", ".ogg", ".json"};

std::string pictureProblem(const std::filesystem::path& file) {
    SDL_Surface* surface = IMG_Load(file.string().c_str());
    if (surface == nullptr) return std::string("does not decode: ") + IMG_GetError();
    const bool empty = surface->w <= 0 || surface->h <= 0;
    SDL_FreeSurface(surface);
    return empty ? "decodes to an empty picture" : "";
}

std::string soundProblem(const std::filesystem::path& file) {
    SDL_AudioSpec format{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.string().c_str(), &format, &samples, &length) == nullptr)
        return std::string("does not decode: ") + SDL_GetError();
    // The buffer exists only after a successful load, so the failure path above has nothing to
    // free.
    SDL_FreeWAV(samples);
    return length == 0 ? "has no samples" : "";
}

std::string fontProblem(const std::filesystem::path& file) {
    // Starts the font library only if the caller has not, and stops it only in that case, so a
    // caller's own fonts stay usable. The error text is copied and the font closed before
    // TTF_Quit.
    const bool started = TTF_WasInit() == 0;
    if (started && TTF_Init() != 0) return std::string("font renderer unavailable: ") + TTF_GetError();
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), 24);
    std::string problem = font == nullptr ? std::string("does not open: ") + TTF_GetError() : "";
    if (font != nullptr) TTF_CloseFont(font);
    if (started) TTF_Quit();
    return problem;
}

std::string textProblem(const std::filesystem::path& file, bool json) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string body = text.str();
    // A file that cannot be read also ends up here, as its body stays empty.
    if (body.empty()) return "is empty";
    if (json && !nlohmann::json::accept(body)) return "is not valid JSON";
    if (file.extension() == ".pdf" && body.rfind("%PDF-", 0) != 0) return "is not a PDF";
    return "";
}

} // namespace

std::optional<std::filesystem::path> ResourceProbe::locate(const std::filesystem::path& resourceFolder,
                                                           const std::string& resourcePath) {
    for (const char* ext : kExtensions) {
        // The extension is appended, not replaced, so a dot inside the resource name survives.
        auto candidate = resourceFolder / (resourcePath + ext);
        if (std::filesystem::is_regular_file(candidate)) return candidate;
    }
    return std::nullopt;
}

std::string ResourceProbe::problem(const std::filesystem::path& file) {
    if (!std::filesystem::is_regular_file(file)) return "missing";
    const std::string ext = file.extension().string();
    if (ext == ".png" || ext == ".jpg") return pictureProblem(file);
    if (ext == ".wav") return soundProblem(file);
    if (ext == ".ttf" || ext == ".otf") return fontProblem(file);
    return textProblem(file, ext == ".json");
}

} // namespace lumora::media
