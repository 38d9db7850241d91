/*
 * Loads the sources, lets the media makers register their files in one plan, and then runs or
 * checks that plan. Nothing is written during construction: the makers are stored as functions and
 * run in build, in the order they were added. They may keep references to the shared context, so
 * it has to stay in place as long as the plan does. Measuring loudness reads the sound files from
 * disk, so they must have been built before.
 */
#include "tools/media/MediaBuilder.h"

#include "tools/media/ContactSheet.h"
#include "tools/media/Loudness.h"
#include "tools/media/MediaContext.h"
#include "tools/media/NumberFrames.h"
#include "tools/media/OutlinePictures.h"
#include "tools/media/PaintingArt.h"
#include "tools/media/PixelRewards.h"
#include "tools/media/PrintPages.h"
#include "tools/media/ScenePainter.h"
#include "tools/media/SoundMaker.h"
#include "tools/media/UiArt.h"
#include "tools/media/WordPictures.h"

#include <stdexcept>

namespace lumora::media {

namespace {

struct InstalledFile {
    const char* installed;
    const char* shipped; // relative to the content folder
};

// Fonts come from the distribution's font packages (see tools/setup.sh); the app ships copies, and
// with them the full licence texts of the fonts and of the voice data the speech is made with.
constexpr InstalledFile kShipped[] = {
    {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf", "fonts/ComicNeue-Regular.otf"},
    {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf", "fonts/ComicNeue-Bold.otf"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts/DejaVuSans.ttf"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "fonts/DejaVuSans-Bold.ttf"},
    {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", "fonts/NotoColorEmoji.ttf"},
    {"/usr/share/doc/fonts-comic-neue/copyright", "licenses/ComicNeue-OFL-1.1.txt"},
    {"/usr/share/doc/fonts-dejavu-core/copyright", "licenses/DejaVu-Bitstream-Vera.txt"},
    {"/usr/share/doc/fonts-noto-color-emoji/copyright", "licenses/NotoColorEmoji-OFL-1.1.txt"},
    {"/usr/share/doc/espeak-ng-data/copyright", "licenses/eSpeak-NG-data.txt"},
    {"/usr/share/common-licenses/GPL-3", "licenses/GPL-3.0.txt"},
};

void addInstalledFiles(MediaPlan& plan) {
    for (const auto& entry : kShipped) {
        const std::filesystem::path from = entry.installed;
        // The path is captured by value because the function runs long after this loop. Whether
        // the package is installed is tested when the file is made, so planning and checking work
        // without it.
        plan.add(entry.shipped, [from](const std::filesystem::path& file) {
            if (!std::filesystem::is_regular_file(from))
                throw std::runtime_error(from.string() + " is not installed; run tools/setup.sh");
            std::filesystem::copy_file(from, file, std::filesystem::copy_options::overwrite_existing);
        });
    }
}

} // namespace

MediaBuilder::MediaBuilder(std::filesystem::path contentFolder, std::filesystem::path dataFolder)
    : content_(std::move(contentFolder)) {
    if (!std::filesystem::is_directory(content_))
        throw std::invalid_argument("content folder " + content_.string() + " does not exist");
    // The painter comes before the context, which holds a reference to it. Both live on the heap,
    // so their addresses stay the same for the makers.
    text_ = std::make_unique<TextPainter>(content_ / "fonts");
    const auto vocabulary = content_ / "vocabulary" / "Livro_76.json";
    context_ = std::make_unique<MediaContext>(MediaContext{content_, Vocabulary::load(vocabulary),
                                                           PixelFigures::load(content_ / "data" / "PixelFiguras.json"),
                                                           EmojiTable::load(dataFolder / "Emoji.json"), *text_});
    addInstalledFiles(plan_);
    WordPictures::addTo(plan_, *context_);
    OutlinePictures::addTo(plan_, *context_);
    PixelRewards::addTo(plan_, *context_);
    ScenePainter::addTo(plan_, *context_);
    UiArt::addTo(plan_, *context_);
    PaintingArt::addTo(plan_);
    NumberFrames::addTo(plan_, *context_);
    PrintPages::addTo(plan_, *context_);
    sounds_ = SoundMaker::addTo(plan_, *context_, dataFolder);
    ContactSheet::addTo(plan_, *context_);
}

// Defined here because the header only declares the context and the painter, and unique_ptr needs
// the complete types to delete them. Members go in reverse order: the plan before the context, the
// context before the painter.
MediaBuilder::~MediaBuilder() = default;

int MediaBuilder::build(const std::string& onlyPrefix, bool verbose) {
    MediaPlan chosen;
    for (const auto& item : plan_.items()) {
        // A plain text prefix, not a folder match: one ending in "Marlin_Numeros/1" picks the
        // frames of 1 and of 10. A prefix that matches nothing builds nothing and returns 0.
        if (item.file.rfind(onlyPrefix, 0) == 0) chosen.add(item.file, item.make);
    }
    return chosen.build(content_, verbose);
}

std::vector<std::string> MediaBuilder::check() const { return plan_.check(content_); }

std::vector<ClipLevel> MediaBuilder::loudness() const {
    // Works on a copy, so the planned list stays as it was and a repeated call measures the files
    // again.
    std::vector<ClipLevel> measured = sounds_;
    for (auto& clip : measured) {
        int rate = 0;
        const auto samples = Loudness::readWav(content_ / clip.file, rate);
        clip.lufs = Loudness::of(samples, rate);
    }
    return measured;
}

} // namespace lumora::media
