/*
 * Converts box alignments to placement fractions and reads them from JSON by name.
 */
#include "engine/ui/BoxAlignment.h"

#include <array>
#include <string_view>

namespace lumora {
namespace {
// Must keep the order of the enum, because readValue casts the index found here to BoxAlignment.
constexpr std::array<std::string_view, 9> alignmentNames{"TopLeft", "Top",        "TopRight", "Left",       "Center",
                                                         "Right",   "BottomLeft", "Bottom",   "BottomRight"};
} // namespace

Vec2 alignmentFactors(BoxAlignment alignment) {
    const auto index = static_cast<int>(alignment);
    // The enum runs row by row from the top, three to a row: Right is 5, so x = 2 * 0.5 = 1 and y
    // = 1 - 1 * 0.5 = 0.5.
    return {static_cast<float>(index % 3) * 0.5F, 1.0F - static_cast<float>(index / 3) * 0.5F};
}

void readValue(BoxAlignment& out, const nlohmann::json& value, ReadContext& context) {
    if (value.is_string()) {
        const auto name = value.get<std::string>();
        for (std::size_t i = 0; i < alignmentNames.size(); ++i) {
            if (alignmentNames[i] == name) {
                out = static_cast<BoxAlignment>(i);
                return;
            }
        }
    }
    // Reached for non-strings and unknown names alike; `out` has not been touched.
    context.fail("expected an alignment: TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom or "
                 "BottomRight");
}

} // namespace lumora
