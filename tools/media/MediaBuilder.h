#pragma once

#include "tools/media/MediaPlan.h"
#include "tools/media/SoundLevels.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lumora::media {

struct MediaContext;
class TextPainter;

// Builds the book's media into a content folder from the committed sources (the vocabulary table,
// the pixel figures, the emoji table and tunes in tools/media/data), and checks a built tree.
class MediaBuilder {
public:
    MediaBuilder(std::filesystem::path contentFolder, std::filesystem::path dataFolder);
    ~MediaBuilder();

    // Makes every planned file whose path starts with onlyPrefix (all when empty); returns the count.
    int build(const std::string& onlyPrefix, bool verbose);
    std::vector<std::string> check() const;
    // The measured loudness of every sound the plan makes, with its kind; throws for an unreadable one.
    std::vector<ClipLevel> loudness() const;
    const MediaPlan& plan() const { return plan_; }

private:
    std::filesystem::path content_;
    std::unique_ptr<TextPainter> text_;
    std::unique_ptr<MediaContext> context_;
    MediaPlan plan_;
    std::vector<ClipLevel> sounds_;
};

} // namespace lumora::media
