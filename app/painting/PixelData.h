#pragma once

#include "app/painting/Figura.h"
#include "engine/core/Component.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumora {
class Resources;
}

namespace lumora::app {

// The pixel-art figure table of the colouring screen. Figure i is the reward of lesson i + 1
// (0 to 9) or of AR activity i - 9 (10 to 12). The table comes from the packaged data file that
// the media builder also draws the pixel rewards from, so the two never disagree.
class PixelData : public Component {
public:
    static constexpr int NumFiguras = 13;
    static constexpr int Lado = 11;

    std::vector<Figura> Figuras;

    // Builds the table when the screen comes up; a broken file stops it there, with the reason.
    void onAwake() override;

    // content/data/PixelFiguras.json, beside the resources folder.
    static std::filesystem::path tableFile(const Resources& resources);
    // Throws std::runtime_error naming the file, the figure, the row and the cell that break the
    // table's rules: 13 figures of 11 rows of 11 cells, values 0 to the palette size, opaque
    // 8-bit colours.
    static std::vector<Figura> readTable(const std::filesystem::path& file);
    static std::vector<Figura> parseTable(const std::string& text, const std::string& fileName);
};

} // namespace lumora::app
