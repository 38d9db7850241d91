#pragma once

#include "engine/render/Font.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lumora {

// Opens fonts once per file and size, and keeps the ordered list of fallback fonts used for
// glyphs a text's own font lacks (accents a display font skips, colour emoji).
class Fonts {
public:
    // The colour emoji font the setup step installs, and the only size its bitmaps exist at.
    static constexpr const char* systemEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    static constexpr int systemEmojiNativeSize = 109;

    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    Fonts(Fonts&&) = delete;
    Fonts& operator=(Fonts&&) = delete;

    // Cached; nullptr (and one log line per file and size) when the font cannot be opened.
    std::shared_ptr<Font> load(const std::filesystem::path& file, int pointSize);

    // nativeSize > 0 marks a bitmap font: it is opened at that size and its output scaled to
    // the line it stands in. Outline fallbacks are opened at the size of the text they serve.
    void addFallback(const std::filesystem::path& file, int nativeSize = 0);
    // The fallbacks that could be opened for text in `main`, in the order they were added.
    std::vector<std::shared_ptr<Font>> fallbacksFor(const Font& main);

private:
    std::shared_ptr<Font> open(const std::filesystem::path& file, int pointSize, bool fixedSize);

    struct Fallback {
        std::filesystem::path file;
        int nativeSize;
    };
    std::map<std::pair<std::string, int>, std::shared_ptr<Font>> fonts_;
    std::set<std::pair<std::string, int>> failed_;
    std::vector<Fallback> fallbacks_;
};

} // namespace lumora
