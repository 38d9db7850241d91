/*
 * Turns picture names into square images and registers the jobs that save them. addTo gives the
 * plan an output path and a callback for each file, and the drawing happens in the callback, not
 * in addTo itself. The callbacks hold the context by reference, so it must outlive them. picture
 * chooses the source for a name and fits the result into a centred box.
 */
#include "tools/media/WordPictures.h"

#include "tools/media/DrawnPictures.h"
#include "tools/media/PeoplePictures.h"

#include <cmath>

namespace lumora::media {

namespace {

constexpr const char* kPrefix = "Imagens/Palavras/";
constexpr const char* kStamps[] = {"star", "heart", "rainbow", "blossom", "balloon", "sparkles", "butterfly", "sun"};
constexpr const char* kFilters[] = {"crown", "sunglasses", "party_hat", "bunny", "tiger", "flower_crown"};

} // namespace

std::string WordPictures::nameOf(const std::string& resourcePath) {
    const std::string prefix = kPrefix;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test. A
    // path that is just the prefix also gives an empty name.
    return resourcePath.rfind(prefix, 0) == 0 ? resourcePath.substr(prefix.size()) : std::string();
}

Canvas WordPictures::picture(MediaContext& context, const std::string& name, int side) {
    Canvas out(side, side);
    // For side 256 this rounds 230.4 to 230, which leaves a margin of 13 pixels on each side.
    const int inner = static_cast<int>(std::lround(side * 0.9));
    const cv::Rect2f box((side - inner) / 2.0f, (side - inner) / 2.0f, static_cast<float>(inner),
                         static_cast<float>(inner));
    // The order sets the priority: a name known to both picture sets is drawn as a person, and the
    // emoji is looked up only when neither has it.
    if (PeoplePictures::has(name)) {
        out.drawFitted(PeoplePictures::draw(context, name), box);
    } else if (DrawnPictures::has(name)) {
        out.drawFitted(DrawnPictures::draw(name), box);
    } else {
        out.drawFitted(context.text.emoji(context.emoji.emoji(name)), box);
    }
    return out;
}

void WordPictures::addTo(MediaPlan& plan, MediaContext& context) {
    for (const auto& path : context.vocabulary.picturePaths()) {
        const std::string name = nameOf(path);
        // The vocabulary may name pictures outside the word folder, and those get no job here.
        if (name.empty()) continue;
        plan.add("resources/" + path + ".png",
                 [&context, name](const std::filesystem::path& file) { picture(context, name).savePng(file); });
    }
    // The callbacks may copy the bare pointer because the names are string literals, which live as
    // long as the program. The word names above are loop locals and are copied as strings.
    for (const char* stamp : kStamps) {
        plan.add(std::string("resources/Imagens/Carimbos/") + stamp + ".png",
                 [&context, stamp](const std::filesystem::path& file) { picture(context, stamp, 192).savePng(file); });
    }
    for (const char* filter : kFilters) {
        plan.add(std::string("resources/Imagens/Filtros/") + filter + ".png",
                 [&context, filter](const std::filesystem::path& file) {
                     // A white rim keeps an overlay readable over any face or background.
                     picture(context, filter, 240).trimmed().withBorder(8, {255, 255, 255, 230}).savePng(file);
                 });
    }
    // The selfie screen's companion, who keeps the child company in the picture.
    plan.add("resources/Imagens/UI/Buddy.png", [&context](const std::filesystem::path& file) {
        picture(context, "owl", 320).trimmed().withBorder(6, {255, 255, 255, 230}).savePng(file);
    });
}

} // namespace lumora::media
