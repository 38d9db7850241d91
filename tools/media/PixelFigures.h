#pragma once

#include "tools/media/Rgba.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumora::media {

// One colour-by-number figure: rows of cell values (0 blank, k = palette entry k - 1) and its palette.
struct PixelFigure {
    std::vector<std::vector<int>> rows;
    std::vector<Rgba> palette;

    int paintableCells() const;
};

// The pixel-art figure table (content/data/PixelFiguras.json), shared with the colouring screen.
class PixelFigures {
public:
    static constexpr int kFigureCount = 13;
    static constexpr int kSide = 11;

    // Throws naming the figure, row and cell when an invariant does not hold.
    static PixelFigures load(const std::filesystem::path& file);
    static PixelFigures parse(const std::string& json, const std::string& fileName);

    const std::vector<PixelFigure>& figures() const { return figures_; }

private:
    std::vector<PixelFigure> figures_;
};

} // namespace lumora::media
