/*
 * Measures whether text on images in the shipped scenes and templates has enough contrast to be
 * read. The test visits the JSON files, checkFile() parses each and walk() goes down the object
 * tree, carrying the current rectangle and the image last drawn behind it. For a text with such a
 * backdrop, check() estimates where its lines fall, samples the image's colours there and compares
 * them with the ink. The fixture shares the font painter, a cache of loaded pictures, the current
 * file name for messages and a count of measured texts. Rectangles have y pointing up, while
 * picture rows run down.
 */
#include "engine/core/UiRect.h"
#include "tests/tools/media/ResourceCheck.h"
#include "tools/media/Canvas.h"
#include "tools/media/Rgba.h"
#include "tools/media/TextPainter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>

namespace lumora::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Turns an sRGB channel of 0 to 255 into linear light of 0 to 1, with the threshold and constants
// of the WCAG definition of relative luminance.
double channel(double c) {
    c /= 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(media::Rgba c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }

// The WCAG ratio, from 1 for equal colours to 21 for black on white. Taking max and min makes the
// argument order irrelevant; alpha plays no part.
double contrast(media::Rgba a, media::Rgba b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Tints one colour by another, as a sprite is multiplied by its image colour. The products are
// computed as int, so they do not overflow, and the division truncates: 200 * 128 / 255 gives 100.
// A white tint changes nothing.
media::Rgba times(media::Rgba a, media::Rgba b) {
    return {static_cast<std::uint8_t>(a.r * b.r / 255), static_cast<std::uint8_t>(a.g * b.g / 255),
            static_cast<std::uint8_t>(a.b * b.b / 255), static_cast<std::uint8_t>(a.a * b.a / 255)};
}

Vec2 vec(const json& rect, const char* key, Vec2 fallback) {
    return rect.contains(key) ? Vec2{rect[key][0].get<float>(), rect[key][1].get<float>()} : fallback;
}

// The object's rectangle in its parent's space, as the engine lays it out.
Rect placed(const json& object, const Rect& parent) {
    // An object without a rectangle takes its parent's whole area, so its children are still
    // placed correctly.
    if (!object.contains("rect")) return parent;
    const json& r = object["rect"];
    UiRect ui;
    ui.anchorMin = vec(r, "anchorMin", ui.anchorMin);
    ui.anchorMax = vec(r, "anchorMax", ui.anchorMax);
    ui.pivot = vec(r, "pivot", ui.pivot);
    ui.anchoredPosition = vec(r, "position", ui.anchoredPosition);
    ui.sizeDelta = vec(r, "size", ui.sizeDelta);
    // localRect() is relative to the anchored point, so both are added to stay in the parent's
    // coordinates; walk() relies on this to keep all rectangles in screen units.
    const Vec2 at = ui.anchorReference(parent) + ui.anchoredPosition;
    const Rect local = ui.localRect({parent.width, parent.height});
    return {at.x + local.x, at.y + local.y, local.width, local.height};
}

bool fillsParent(const json& object) {
    if (!object.contains("rect")) return false;
    const json& r = object["rect"];
    // Missing keys take defaults that do not match, so stretched anchors without an explicit zero
    // size do not count as filling. JSON numbers compare by value, so 0 and 0.0 are equal.
    return r.value("anchorMin", json::array({0.5, 0.5})) == json::array({0, 0}) &&
           r.value("anchorMax", json::array({0.5, 0.5})) == json::array({1, 1}) &&
           r.value("size", json::array({100, 100})) == json::array({0, 0});
}

// Returns the first component of that type, or null. The pointer leads into the given JSON, so it
// is valid only as long as that object lives.
const json* component(const json& object, const char* type) {
    if (!object.contains("components")) return nullptr;
    for (const auto& c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

struct Backdrop {
    std::string sprite; // empty: a plain colour
    media::Rgba tint;
    Rect rect;
};

// Every text of the shipped scenes and templates that sits on an image of its own object or an
// ancestor, measured against the pixels of that image behind its lines.
class TextContrast : public ::testing::Test {
protected:
    void checkFile(const fs::path& file) {
        std::ifstream in(file);
        const json doc = json::parse(in);
        where_ = fs::relative(file, contentFolder()).string();
        const Rect screen{0, 0, 1920, 1080};
        for (const auto& object : doc.value("objects", json::array())) walk(object, screen, std::nullopt, object.value("name", ""));
    }

    // The backdrop is passed by value: what a child sets for its own subtree does not leak back to
    // its siblings. The loop below hands it on deliberately, and only for a child that fills its
    // parent.
    void walk(const json& object, const Rect& parent, std::optional<Backdrop> backdrop, const std::string& path,
              const json* cell = nullptr) {
        Rect rect = placed(object, parent);
        // A grid sizes its children to its cells (where it puts them does not matter here).
        if (cell != nullptr) rect = {rect.x, rect.y, (*cell)[0].get<float>(), (*cell)[1].get<float>()};
        if (const json* image = component(object, "Image")) {
            backdrop = Backdrop{image->value("sprite", ""), media::Rgba::fromHex(image->value("color", "#FFFFFF").c_str()), rect};
        }
        // Runs after the object's own image has replaced the backdrop, so a text on the same
        // object is measured against that image and not an ancestor's.
        if (const json* text = component(object, "Text"); text != nullptr && backdrop) check(*text, rect, *backdrop, path);
        const json* grid = component(object, "GridLayoutGroup");
        const json* cells = grid != nullptr && grid->contains("cellSize") ? &(*grid)["cellSize"] : nullptr;
        for (const auto& child : object.value("children", json::array())) {
            walk(child, rect, backdrop, path + "/" + child.value("name", ""), cells);
            // A picture filling its parent, drawn first, is the backdrop of the siblings after it.
            if (const json* image = component(child, "Image"); image != nullptr && fillsParent(child))
                backdrop = Backdrop{image->value("sprite", ""), media::Rgba::fromHex(image->value("color", "#FFFFFF").c_str()), rect};
        }
    }

    void check(const json& text, const Rect& rect, const Backdrop& backdrop, const std::string& path) {
        // A first byte of 0xF0 or more starts a four-byte UTF-8 sequence, where most emoji lie.
        // Without the unsigned cast the byte could be negative and the comparison would never
        // hold.
        const std::string words = text.value("text", "");
        // Colour emoji ignore the text colour.
        if (!words.empty() && static_cast<unsigned char>(words[0]) >= 0xF0) return;
        const media::Rgba ink = media::Rgba::fromHex(text.value("color", "#FFFFFF").c_str());
        // A text an animation fades in is seen over what the animation shows then.
        if (ink.a == 0) return;
        const int size = text.value("fontSize", 32);
        // Large bold text needs 3.0 and other text 4.5, the WCAG AA limits. Size alone is not
        // enough: a regular font at 56 still needs 4.5.
        const bool large = text.value("font", "").find("Bold") != std::string::npos && size >= kLargeBold;
        const double needed = large ? 3.0 : 4.5;
        const auto behind = backgroundsBehind(linesOf(words, text.value("font", ""), rect, size), backdrop);
        // Nothing opaque lies behind the lines, so there is no colour to judge; the text is
        // skipped and not counted in checked_.
        if (behind.empty()) return;
        std::vector<double> ratios;
        for (const auto& colour : behind) ratios.push_back(contrast(ink, colour));
        // Ascending order puts the worst ratios first. With all 576 samples present the one judged
        // is at index 57, so 57 worse ones are tolerated; with a single plain colour it is index
        // 0, the colour itself.
        std::sort(ratios.begin(), ratios.end());
        // Nine tenths of what is behind the lines must hold the ratio.
        const double ratio = ratios[ratios.size() / 10];
        ++checked_;
        EXPECT_GE(ratio, needed) << where_ << ": " << path << " ('" << words << "', " << size << " px) on "
                                 << (backdrop.sprite.empty() ? "its colour" : backdrop.sprite);
    }

    // Where the ink of a centred text falls in its rectangle, measured with the shipped font (a text
    // filled in later is taken as two digits).
    Rect linesOf(const std::string& words, const std::string& font, const Rect& rect, int size) {
        const media::Canvas ink =
            painter_.text(words.empty() ? "00" : words, size, {0, 0, 0, 255}, font.find("Bold") != std::string::npos).trimmed();
        // Estimates wrapping from the width of the text set on one line: 500 px of ink in a box
        // 200 px wide counts as 3 lines. At size 40 these take 3 * 40 * 1.2 = 144 px, unless the
        // box is lower. A single line uses its real ink height.
        const float lines = std::ceil(static_cast<float>(ink.width()) / rect.width);
        const float wide = std::min(static_cast<float>(ink.width()), rect.width);
        const float tall = std::min(rect.height, lines > 1 ? lines * static_cast<float>(size) * 1.2f : static_cast<float>(ink.height()));
        return {rect.x + (rect.width - wide) / 2, rect.y + (rect.height - tall) / 2, wide, tall};
    }

    // The opaque colours of the backdrop under the text's lines.
    std::vector<media::Rgba> backgroundsBehind(const Rect& lines, const Backdrop& backdrop) {
        // Only the overlap of text and backdrop is sampled; a text wholly outside its backdrop
        // yields no colours.
        const float x0 = std::max(lines.x, backdrop.rect.x);
        const float x1 = std::min(lines.x + lines.width, backdrop.rect.x + backdrop.rect.width);
        const float y0 = std::max(lines.y, backdrop.rect.y);
        const float y1 = std::min(lines.y + lines.height, backdrop.rect.y + backdrop.rect.height);
        std::vector<media::Rgba> colours;
        if (x1 <= x0 || y1 <= y0) return colours;
        if (backdrop.sprite.empty()) {
            // A plain colour counts only when nearly opaque, since what shows through a fainter
            // one is not known here.
            if (backdrop.tint.a >= 230) colours.push_back(backdrop.tint);
            return colours;
        }
        const media::Canvas& picture = sprite(backdrop.sprite);
        // A grid of 48 by 12 samples, taken at the middle of each cell so none lies on the edge of
        // the overlap.
        for (int i = 0; i < 48; ++i)
            for (int j = 0; j < 12; ++j) {
                const float x = x0 + (x1 - x0) * (i + 0.5f) / 48;
                const float y = y0 + (y1 - y0) * (j + 0.5f) / 12;
                const int px = std::clamp(static_cast<int>((x - backdrop.rect.x) / backdrop.rect.width * picture.width()), 0, picture.width() - 1);
                // Measured from the top edge because y points up and picture rows run down: a
                // point at the top of the backdrop gives row 0. The clamp keeps rounding at the
                // border inside the picture.
                const int py = std::clamp(static_cast<int>((backdrop.rect.y + backdrop.rect.height - y) / backdrop.rect.height * picture.height()), 0,
                                          picture.height() - 1);
                // OpenCV takes the row before the column, and the channels are read as blue,
                // green, red, alpha, hence the reversed order below.
                const auto& p = picture.pixels().at<cv::Vec4b>(py, px);
                if (p[3] >= 200) colours.push_back(times({p[2], p[1], p[0], 255}, backdrop.tint));
            }
        return colours;
    }

    // Loads a picture on first use and keeps it. The returned reference stays valid while others
    // are added, because std::map does not move its elements.
    const media::Canvas& sprite(const std::string& resource) {
        auto found = sprites_.find(resource);
        if (found == sprites_.end()) {
            const auto file = media::ResourceProbe::locate(contentFolder() / "resources", resource);
            if (!file) throw std::runtime_error("no picture for " + resource);
            found = sprites_.emplace(resource, media::Canvas::load(*file)).first;
        }
        return found->second;
    }

    // Bold text this tall on the 1080-line reference screen is still 14 pt on a small phone.
    static constexpr int kLargeBold = 56;
    media::TextPainter painter_{contentFolder() / "fonts"};
    std::string where_;
    std::map<std::string, media::Canvas> sprites_;
    int checked_ = 0;
};

TEST_F(TextContrast, EveryTextOnAnImageIsReadable) {
    for (const auto& entry : fs::recursive_directory_iterator(contentFolder())) {
        const std::string name = entry.path().filename().string();
        const bool screen = entry.path().parent_path().filename() == "scenes" || entry.path().string().find("/resources/") != std::string::npos;
        if (!entry.is_regular_file() || entry.path().extension() != ".json" || !screen || name.ends_with(".anim.json") ||
            name.ends_with(".states.json"))
            continue;
        std::ifstream in(entry.path());
        // With exceptions off, bad JSON gives a discarded value that is not an object, so the file
        // is passed over instead of ending the test.
        const json doc = json::parse(in, nullptr, false);
        if (doc.is_object() && doc.contains("objects")) checkFile(entry.path());
    }
    // Guards against an empty success: if the filter or the walk stopped finding texts, no ratio
    // would be checked and the test would otherwise pass.
    EXPECT_GT(checked_, 40);
}

// The two greys lie on either side of the 4.5 limit: against white, 118 just meets it and 119 just
// misses.
TEST(Contrast, MatchesKnownRatios) {
    EXPECT_NEAR(contrast({255, 255, 255, 255}, {0, 0, 0, 255}), 21.0, 0.01);
    EXPECT_NEAR(contrast({255, 255, 255, 255}, {118, 118, 118, 255}), 4.54, 0.02);
    EXPECT_NEAR(contrast({255, 255, 255, 255}, {119, 119, 119, 255}), 4.48, 0.02);
}

} // namespace
} // namespace lumora::testing
