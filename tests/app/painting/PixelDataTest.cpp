/*
 * Checks the colouring tables from two sides. The packaged JSON is read from disk and compared
 * with known counts, and hand-built JSON with a defect in it is parsed to see that the error names
 * the spot. Both go through static PixelData functions that return the figures or throw
 * std::runtime_error, so no scene is needed. A cell holds 0 for blank or the 1-based number of a
 * palette colour.
 */
#include "app/painting/PixelData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

namespace lumora::app::testing {
namespace {

std::vector<Figura> bookTable() {
    return PixelData::readTable(std::filesystem::path(LUMORA_SOURCE_DIR) / "content/data/PixelFiguras.json");
}

int paintable(const Figura& figura) {
    int count = 0;
    for (const Linha& linha : figura.Linhas) {
        for (std::int32_t v : linha.Pixel) {
            count += v != 0 ? 1 : 0;
        }
    }
    return count;
}

// Sizes are checked with ASSERT before they are relied on: the table length guards expected[n],
// and the palette sizes guard the look-ups after the loop, such as entry 3 of figure 12, which has
// five colours.
TEST(PixelData, BookTableHoldsThirteenFiguresOfElevenByElevenWithinTheirPalettes) {
    // Cells to paint and palette size of each figure.
    const std::pair<int, std::size_t> expected[] = {{97, 3}, {83, 4}, {76, 2}, {52, 4}, {85, 4}, {88, 3}, {81, 5},
                                                    {48, 5}, {66, 4}, {74, 6}, {71, 3}, {99, 6}, {86, 5}};
    const auto table = bookTable();
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t n = 0; n < table.size(); ++n) {
        SCOPED_TRACE("figure " + std::to_string(n));
        const Figura& figura = table[n];
        ASSERT_EQ(figura.Linhas.size(), 11U);
        for (const Linha& linha : figura.Linhas) {
            ASSERT_EQ(linha.Pixel.size(), 11U);
            for (std::int32_t v : linha.Pixel) {
                // A palette of three colours allows 0 to 3, because colour k sits at index k - 1.
                EXPECT_TRUE(v >= 0 && v <= static_cast<int>(figura.CoresParaEscolher.size())) << v;
            }
        }
        EXPECT_EQ(paintable(figura), expected[n].first);
        ASSERT_EQ(figura.CoresParaEscolher.size(), expected[n].second);
        for (const Color& cor : figura.CoresParaEscolher) {
            EXPECT_EQ(cor.a, 1.0F);
        }
    }
    EXPECT_EQ(table[0].CoresParaEscolher[1], Color::fromBytes(0x32, 0x29, 0x29));
    EXPECT_EQ(table[12].CoresParaEscolher[3], Color::fromBytes(0xFF, 0x41, 0x32));
    // Six palette entries make 6 a legal value that the range check above accepts, so its absence
    // needs a check of its own.
    std::set<std::int32_t> usedByEleven;
    for (const Linha& linha : table[11].Linhas) {
        usedByEleven.insert(linha.Pixel.begin(), linha.Pixel.end());
    }
    EXPECT_FALSE(usedByEleven.contains(6)) << "figure 11 offers a sixth colour that no cell uses";
    // The parentheses matter: they build eleven zeros, where braces would build the two values 11
    // and 0.
    EXPECT_EQ(table[9].Linhas[10].Pixel, std::vector<std::int32_t>(11, 0)) << "figure 9 ends with a blank row";
}

TEST(PixelData, BrokenTablesNameTheFileFigureRowAndCell) {
    const std::string blankRow = "[0,0,0,0,0,0,0,0,0,0,0]";
    // rows is the total with firstRow included, as the loop starts at 1: passing 10 gives firstRow
    // and nine blank rows.
    auto figure = [&](const std::string& palette, const std::string& firstRow, int rows = 11) {
        std::string out = R"({"palette":)" + palette + R"(,"rows":[)" + firstRow;
        for (int r = 1; r < rows; ++r) {
            out += "," + blankRow;
        }
        return out + "]}";
    };
    // With one palette colour the legal cell values are 0 and 1, so a 2 is already out of range.
    const std::string good = figure("[[0,0,0,255]]", blankRow);
    // The broken figure goes in position 3; the others are fine.
    auto table = [&](const std::string& broken, int count = 13) {
        std::string out = R"({"figures":[)";
        for (int n = 0; n < count; ++n) {
            out += (n == 0 ? "" : ",") + (n == 3 ? broken : good);
        }
        return out + "]}";
    };
    // Proves that the scaffolding parses, so a refusal below comes from the defect put in.
    EXPECT_EQ(PixelData::parseTable(table(good), "ok.json").size(), 13U);
    // Each where is a piece of the expected message. Palette entries count from 1 in it, figures,
    // rows and cells from 0. 4294967297 is 2^32 + 1, which cut to 32 bits becomes 1, a legal
    // value, so the range has to be checked before narrowing.
    const struct {
        std::string json;
        const char* where;
    } cases[] = {
        {"{\"figures\": [", "bad.json: is not valid JSON"},
        {"{\"figures\": " + std::string(100000, '['), "bad.json: nests deeper than 64 levels"},
        {table(good, 12), "bad.json: expected"},
        {table(good, 14), "bad.json: expected"},
        {table(R"({"rows": []})"), "bad.json, figure 3: a figure has"},
        {table(figure("[]", blankRow)), "bad.json, figure 3: the palette"},
        {table(figure("[[0,0,0,128]]", blankRow)), "bad.json, figure 3, palette entry 1: palette colours are opaque"},
        {table(figure("[[0,256,0,255]]", blankRow)), "bad.json, figure 3, palette entry 1: colour channels"},
        {table(figure("[[0,0,0]]", blankRow)), "bad.json, figure 3, palette entry 1: a colour is"},
        {table(figure("[[0,0,0,255]]", blankRow, 10)), "bad.json, figure 3: a figure has 11 rows"},
        {table(figure("[[0,0,0,255]]", "[0,0,0,0,0,0,0,0,0,0]")), "bad.json, figure 3, row 0: a row holds 11"},
        {table(figure("[[0,0,0,255]]", "[0,0,0,0,0,2,0,0,0,0,0]")), "bad.json, figure 3, row 0, cell 5: value 2"},
        {table(figure("[[0,0,0,255]]", "[0,0,0,0,0,0,0,0,0,0,-1]")), "bad.json, figure 3, row 0, cell 10: value -1"},
        {table(figure("[[0,0,0,255]]", "[0,0,0,0,0,0,0,0,0,0,\"1\"]")), "bad.json, figure 3, row 0, cell 10"},
        {table(figure("[[0,0,0,255]]", "[0,0,0,0,0,0,0,0,0,0,4294967297]")), "bad.json, figure 3, row 0, cell 10"},
    };
    for (const auto& c : cases) {
        try {
            PixelData::parseTable(c.json, "bad.json");
            // Reached when parseTable returns normally; an exception of another type passes the
            // catch and fails the test through GoogleTest.
            ADD_FAILURE() << "accepted: " << c.where;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(PixelData::readTable("/nonexistent/PixelFiguras.json"), std::runtime_error);
}

} // namespace
} // namespace lumora::app::testing
