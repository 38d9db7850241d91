#include "tools/media/MediaBuilder.h"

#include "tools/media/ContactSheet.h"
#include "tools/media/MediaContext.h"
#include "tools/media/NumberFrames.h"
#include "tools/media/OutlinePictures.h"
#include "tools/media/PixelRewards.h"
#include "tools/media/PrintPages.h"
#include "tools/media/ScenePainter.h"
#include "tools/media/SoundMaker.h"
#include "tools/media/UiArt.h"
#include "tools/media/WordPictures.h"

#include <stdexcept>

namespace lumora::media {

namespace {

struct FontSource {
    const char* installed;
    const char* shipped;
};

// Fonts come from the distribution's font packages (see tools/setup.sh); the app ships copies.
constexpr FontSource kFonts[] = {
    {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf", "ComicNeue-Regular.otf"},
    {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf", "ComicNeue-Bold.otf"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans.ttf"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf"},
    {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", "NotoColorEmoji.ttf"},
};

void addFonts(MediaPlan& plan) {
    for (const auto& font : kFonts) {
        const std::filesystem::path from = font.installed;
        plan.add(std::string("fonts/") + font.shipped, [from](const std::filesystem::path& file) {
            if (!std::filesystem::is_regular_file(from))
                throw std::runtime_error("font " + from.string() + " is not installed; run tools/setup.sh");
            std::filesystem::copy_file(from, file, std::filesystem::copy_options::overwrite_existing);
        });
    }
}

} // namespace

MediaBuilder::MediaBuilder(std::filesystem::path contentFolder, std::filesystem::path dataFolder)
    : content_(std::move(contentFolder)) {
    if (!std::filesystem::is_directory(content_))
        throw std::invalid_argument("content folder " + content_.string() + " does not exist");
    text_ = std::make_unique<TextPainter>(content_ / "fonts");
    const auto vocabulary = content_ / "vocabulary" / "Livro_76.json";
    context_ = std::make_unique<MediaContext>(MediaContext{content_, Vocabulary::load(vocabulary),
                                                           PixelFigures::load(content_ / "data" / "PixelFiguras.json"),
                                                           EmojiTable::load(dataFolder / "Emoji.json"), *text_});
    addFonts(plan_);
    WordPictures::addTo(plan_, *context_);
    OutlinePictures::addTo(plan_, *context_);
    PixelRewards::addTo(plan_, *context_);
    ScenePainter::addTo(plan_, *context_);
    UiArt::addTo(plan_, *context_);
    NumberFrames::addTo(plan_, *context_);
    PrintPages::addTo(plan_, *context_);
    SoundMaker::addTo(plan_, *context_, dataFolder);
    ContactSheet::addTo(plan_, *context_);
}

MediaBuilder::~MediaBuilder() = default;

int MediaBuilder::build(const std::string& onlyPrefix, bool verbose) {
    MediaPlan chosen;
    for (const auto& item : plan_.items()) {
        if (item.file.rfind(onlyPrefix, 0) == 0) chosen.add(item.file, item.make);
    }
    return chosen.build(content_, verbose);
}

std::vector<std::string> MediaBuilder::check() const { return plan_.check(content_); }

} // namespace lumora::media
