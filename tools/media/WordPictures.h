#pragma once

#include "tools/media/Canvas.h"
#include "tools/media/MediaContext.h"
#include "tools/media/MediaPlan.h"

#include <string>

namespace lumora::media {

// The pictures of words (Imagens/Palavras/<name>), painting stamps (Imagens/Carimbos/<name>) and
// selfie filters (Imagens/Filtros/<name>) and the selfie's companion (Imagens/UI/Buddy): colour emoji, or a drawn picture where no emoji exists,
// centred on a transparent square.
class WordPictures {
public:
    static constexpr int kSize = 256;

    static void addTo(MediaPlan& plan, MediaContext& context);
    // The picture of one name, at side pixels (content fills about 90% of it).
    static Canvas picture(MediaContext& context, const std::string& name, int side = kSize);
    // The name of a word picture path ("Imagens/Palavras/teddy_bear" -> "teddy_bear"), or empty.
    static std::string nameOf(const std::string& resourcePath);
};

} // namespace lumora::media
