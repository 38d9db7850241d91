/*
 * Reads the pixel figures from JSON and refuses the data at the first rule it breaks. load fetches
 * the text and parse checks the list, then each figure passes through readFigure and each palette
 * entry through readColour. The path of the error text grows on the way down, from file to figure
 * to row or palette entry, so a message names the exact spot. A figure that gets through has a
 * full square grid whose cell values all fit its palette.
 */
#include "tools/media/PixelFigures.h"

#include "tools/media/DataFile.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace lumora::media {

namespace {

using nlohmann::json;

Rgba readColour(const json& c, const std::string& where) {
    if (!c.is_array() || c.size() != 4) throw std::runtime_error(where + ": a colour is [r, g, b, a]");
    int channels[4] = {};
    for (std::size_t k = 0; k < 4; ++k) {
        // The type test comes first because get<int> throws its own, less helpful error on text. A
        // number such as 12.0 is refused too.
        if (!c[k].is_number_integer() || c[k].get<int>() < 0 || c[k].get<int>() > 255)
            throw std::runtime_error(where + ": channels are whole numbers from 0 to 255");
        channels[k] = c[k].get<int>();
    }
    if (channels[3] != 255) throw std::runtime_error(where + ": palette colours are opaque (alpha 255)");
    return {static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
            static_cast<std::uint8_t>(channels[2]), 255};
}

PixelFigure readFigure(const json& f, const std::string& where) {
    // Both keys are checked before use, since reading an absent key from a const JSON object is
    // undefined.
    if (!f.is_object() || !f.contains("palette") || !f.contains("rows"))
        throw std::runtime_error(where + ": needs 'palette' and 'rows'");
    PixelFigure figure;
    if (!f["palette"].is_array() || f["palette"].empty()) throw std::runtime_error(where + ": empty palette");
    // Entries are counted from 1 in messages to match the cell values; figures, rows and cells are
    // counted from 0.
    for (std::size_t k = 0; k < f["palette"].size(); ++k)
        figure.palette.push_back(readColour(f["palette"][k], where + ", palette entry " + std::to_string(k + 1)));
    const auto& rows = f["rows"];
    if (!rows.is_array() || rows.size() != PixelFigures::kSide)
        throw std::runtime_error(where + ": needs " + std::to_string(PixelFigures::kSide) + " rows");
    const int paletteSize = static_cast<int>(figure.palette.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string rowWhere = where + ", row " + std::to_string(r);
        if (!rows[r].is_array() || rows[r].size() != PixelFigures::kSide)
            throw std::runtime_error(rowWhere + ": needs " + std::to_string(PixelFigures::kSide) + " cells");
        auto& row = figure.rows.emplace_back();
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const auto& v = rows[r][c];
            // paletteSize itself is allowed because 0 means blank: with three colours, 0 to 3 are
            // valid and 3 is palette[2]. PixelRewards::render indexes the palette without a check
            // and relies on this.
            if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > paletteSize)
                throw std::runtime_error(rowWhere + ", cell " + std::to_string(c) + ": value must be 0 to " +
                                         std::to_string(paletteSize));
            row.push_back(v.get<int>());
        }
    }
    return figure;
}

} // namespace

// Counts the cells that are not blank, at most 121 for a parsed figure.
int PixelFigure::paintableCells() const {
    int count = 0;
    for (const auto& row : rows)
        for (int v : row) count += v != 0 ? 1 : 0;
    return count;
}

PixelFigures PixelFigures::load(const std::filesystem::path& file) {
    return parse(readDataFile(file, "figures"), file.string());
}

// Takes text rather than a path, so data can be checked without a file; fileName heads the error
// messages.
PixelFigures PixelFigures::parse(const std::string& text, const std::string& fileName) {
    json doc = parseDataJson(text, fileName);
    if (!doc.is_object() || !doc.contains("figures") || !doc["figures"].is_array() ||
        doc["figures"].size() != kFigureCount)
        throw std::runtime_error(fileName + ": needs a list 'figures' of " + std::to_string(kFigureCount));
    PixelFigures out;
    for (std::size_t i = 0; i < doc["figures"].size(); ++i)
        out.figures_.push_back(readFigure(doc["figures"][i], fileName + ", figure " + std::to_string(i)));
    return out;
}

} // namespace lumora::media
