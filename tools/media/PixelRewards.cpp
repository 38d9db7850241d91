/*
 * Paints a finished pixel figure as a picture of small coloured tiles. addTo plans one PNG per
 * figure in the book's folder, numbered from 0, and render does the drawing when the file is
 * written.
 */
#include "tools/media/PixelRewards.h"

#include "tools/media/Style.h"

namespace lumora::media {

namespace {

// Clear space on every side, counted twice in the picture's size.
constexpr int kMargin = 8;

} // namespace

Canvas PixelRewards::render(const PixelFigure& figure) {
    const int rows = static_cast<int>(figure.rows.size());
    // The first row sets the width for all, so rows must be equally long, as PixelFigures::parse
    // ensures. A figure without rows gives an empty 16 by 16 picture.
    const int cols = rows == 0 ? 0 : static_cast<int>(figure.rows.front().size());
    Canvas out(cols * kCell + 2 * kMargin, rows * kCell + 2 * kMargin);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int value = figure.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (value == 0) continue;
            // Blank cells were skipped above, so value - 1 cannot be negative.
            const Rgba colour = figure.palette[static_cast<std::size_t>(value - 1)];
            const cv::Rect2f cell(static_cast<float>(kMargin + c * kCell), static_cast<float>(kMargin + r * kCell),
                                  kCell, kCell);
            // A darker rim and a light corner give each cell the look of a small tile.
            out.roundedRect(cell, 3, style::darker(colour, 0.8));
            out.roundedRect({cell.x + 2, cell.y + 2, cell.width - 4, cell.height - 4}, 2, colour);
            out.roundedRect({cell.x + 4, cell.y + 4, 6, 4}, 2, style::lighter(colour, 0.55).withAlpha(170));
        }
    }
    return out;
}

void PixelRewards::addTo(MediaPlan& plan, MediaContext& context) {
    const auto& figures = context.figures.figures();
    for (std::size_t i = 0; i < figures.size(); ++i) {
        plan.add("resources/Imagens/Livro_" + std::to_string(context.vocabulary.book()) + "/Pixel_" +
                     std::to_string(i) + ".png",
                 [&context, i](const std::filesystem::path& file) {
                     render(context.figures.figures()[i]).savePng(file);
                 });
    }
}

} // namespace lumora::media
