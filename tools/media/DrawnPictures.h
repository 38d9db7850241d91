#pragma once

#include "tools/media/Canvas.h"

#include <string>

namespace lumora::media {

// Pictures for words that have no emoji (the farm's pond, doghouse and barn) or whose emoji a child
// could take for something else (the egg, plate, sponge and cup), drawn in flat shapes so they sit
// well beside the emoji pictures.
class DrawnPictures {
public:
    static bool has(const std::string& name);
    // A 512 x 512 transparent picture; throws for a name it does not draw.
    static Canvas draw(const std::string& name);
};

} // namespace lumora::media
