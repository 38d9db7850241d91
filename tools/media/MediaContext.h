#pragma once

#include "tools/media/EmojiTable.h"
#include "tools/media/PixelFigures.h"
#include "tools/media/TextPainter.h"
#include "tools/media/Vocabulary.h"

#include <filesystem>

namespace lumora::media {

// The committed sources every media maker reads, gathered once per run.
struct MediaContext {
    std::filesystem::path content;
    Vocabulary vocabulary;
    PixelFigures figures;
    EmojiTable emoji;
    TextPainter& text;
};

} // namespace lumora::media
