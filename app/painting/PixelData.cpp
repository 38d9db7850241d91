/*
 * Loads the figure table from JSON and checks it completely before anything uses it. onAwake finds
 * the file, readTable takes in its text, and parseTable descends through figures, palettes and
 * rows. Each level adds its position to the text it passes down, so an error names the exact
 * place. The first broken rule throws, and Figuras is assigned only from a complete table.
 */
#include "app/painting/PixelData.h"

#include "engine/core/Engine.h"
#include "engine/data/JsonText.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lumora::app {
namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::string& where, const std::string& problem) {
    throw std::runtime_error(where + ": " + problem);
}

Color readColour(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 4) {
        fail(where, "a colour is [red, green, blue, alpha]");
    }
    int channels[4] = {};
    for (std::size_t k = 0; k < 4; ++k) {
        // The type is tested before the value is read, and the range before it is narrowed to a
        // byte, where 256 would turn into 0.
        if (!value[k].is_number_integer() || value[k].get<std::int64_t>() < 0 || value[k].get<std::int64_t>() > 255) {
            fail(where, "colour channels are whole numbers from 0 to 255");
        }
        channels[k] = static_cast<int>(value[k].get<std::int64_t>());
    }
    if (channels[3] != 255) {
        fail(where, "palette colours are opaque (alpha 255)");
    }
    return Color::fromBytes(static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                            static_cast<std::uint8_t>(channels[2]));
}

// Accepts 0 for a blank or a palette number up to paletteSize. With 4 colours, 4 passes and 5
// fails; Pixel relies on this limit when it takes a cell's number minus one as a colour index.
Linha readRow(const json& value, int paletteSize, const std::string& where) {
    if (!value.is_array() || value.size() != PixelData::Lado) {
        fail(where, "a row holds " + std::to_string(PixelData::Lado) + " cells");
    }
    std::vector<std::int32_t> cells;
    for (std::size_t c = 0; c < value.size(); ++c) {
        const json& cell = value[c];
        if (!cell.is_number_integer() || cell.get<std::int64_t>() < 0 || cell.get<std::int64_t>() > paletteSize) {
            fail(where + ", cell " + std::to_string(c),
                 "value " + quoteValue(cell) + " is not 0 or a palette number 1 to " + std::to_string(paletteSize));
        }
        cells.push_back(static_cast<std::int32_t>(cell.get<std::int64_t>()));
    }
    return Linha(std::move(cells));
}

Figura readFigure(const json& value, const std::string& where) {
    if (!value.is_object() || !value.contains("palette") || !value.contains("rows")) {
        fail(where, "a figure has \"palette\" and \"rows\"");
    }
    const json& palette = value["palette"];
    if (!palette.is_array() || palette.empty()) {
        fail(where, "the palette is a non-empty list of colours");
    }
    // The palette is read before the rows because its size is the upper limit for their cells.
    // Messages count palette entries from 1, like the cell values, but rows and cells from 0.
    std::vector<Color> colours;
    for (std::size_t k = 0; k < palette.size(); ++k) {
        colours.push_back(readColour(palette[k], where + ", palette entry " + std::to_string(k + 1)));
    }
    const json& rows = value["rows"];
    if (!rows.is_array() || rows.size() != PixelData::Lado) {
        fail(where, "a figure has " + std::to_string(PixelData::Lado) + " rows");
    }
    std::vector<Linha> linhas;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        linhas.push_back(readRow(rows[r], static_cast<int>(colours.size()), where + ", row " + std::to_string(r)));
    }
    return Figura(std::move(linhas), std::move(colours));
}

} // namespace

void PixelData::onAwake() { Figuras = readTable(tableFile(engine().resources())); }

std::filesystem::path PixelData::tableFile(const Resources& resources) {
    // Goes up one level from the resources root, so content/resources leads to content/data.
    return resources.root().parent_path() / "data" / "PixelFiguras.json";
}

std::vector<Figura> PixelData::readTable(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        fail(file.string(), "the pixel figure table cannot be read");
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseTable(text.str(), file.string());
}

// Works on text alone, with fileName used for messages, so a table can be checked without a file
// on disk.
std::vector<Figura> PixelData::parseTable(const std::string& text, const std::string& fileName) {
    const json document = parseJsonText(text, fileName);
    // The order matters: a key may be read from a constant JSON object only once it is known to
    // exist.
    if (!document.is_object() || !document.contains("figures") || !document["figures"].is_array() ||
        document["figures"].size() != NumFiguras) {
        fail(fileName, "expected {\"figures\": [...]} with " + std::to_string(NumFiguras) + " figures");
    }
    std::vector<Figura> figuras;
    for (std::size_t i = 0; i < document["figures"].size(); ++i) {
        figuras.push_back(readFigure(document["figures"][i], fileName + ", figure " + std::to_string(i)));
    }
    return figuras;
}

} // namespace lumora::app
