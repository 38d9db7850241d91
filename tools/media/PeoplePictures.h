#pragma once

#include "tools/media/Canvas.h"
#include "tools/media/MediaContext.h"

#include <string>

namespace lumora::media {

// The people of the book (boy, girl, mom, dad) as whole figures: an emoji head on a drawn body,
// all standing on one ground line at one scale, so a grown-up is plainly taller than a child, with
// a child's short body and a grown-up's clothes (a beard and a tie for dad, a long dress for mom).
class PeoplePictures {
public:
    static bool has(const std::string& name);
    // A 512 x 512 transparent picture; throws for a name it does not draw.
    static Canvas draw(MediaContext& context, const std::string& name);
};

} // namespace lumora::media
