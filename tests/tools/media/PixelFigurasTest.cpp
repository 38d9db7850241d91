/*
 * Checks the pixel figures that PixelFigures loads from PixelFiguras.json, and the parser behind
 * them. The first three tests each load the shipped file anew through bookFigures() and look at
 * its shape, at its cell counts and colours against a table written out here, and at two
 * irregularities that must survive. The last test never touches the file: it builds small JSON
 * tables from nested lambdas and expects parse() to throw on the broken ones. Cell values count
 * from 1 into the palette, and 0 is a blank cell.
 */
#include "tests/tools/media/ResourceCheck.h"
#include "tools/media/PixelFigures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lumora::testing {
namespace {

using media::PixelFigures;

PixelFigures bookFigures() { return PixelFigures::load(contentFolder() / "data" / "PixelFiguras.json"); }

TEST(PixelFiguras, HoldsThirteenFullFigures) {
    // Plain auto makes a value of its own, so the list outlives the temporary that bookFigures()
    // returns; a reference into that temporary could dangle.
    const auto figures = bookFigures().figures();
    ASSERT_EQ(figures.size(), 13u);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        ASSERT_EQ(figures[i].rows.size(), 11u) << "figure " << i;
        for (const auto& row : figures[i].rows) {
            ASSERT_EQ(row.size(), 11u) << "figure " << i;
            // The upper bound is inclusive because colour n is palette[n - 1]: with three colours
            // the legal values are 0, 1, 2 and 3.
            for (int v : row) EXPECT_TRUE(v >= 0 && v <= static_cast<int>(figures[i].palette.size())) << "figure " << i;
        }
        for (const auto& colour : figures[i].palette) EXPECT_EQ(colour.a, 255) << "figure " << i;
    }
}

// The number of cells the child paints, and each palette, exactly as the figure table gives them.
TEST(PixelFiguras, MatchesTheFigureTable) {
    struct Expected {
        int cells;
        std::vector<const char*> palette;
    };
    // The position in this table is the figure's index from 0, so the rows must stay in the order
    // of the JSON file.
    const Expected table[] = {
        {97, {"#000000", "#322929", "#FFFFFF"}},
        {83, {"#000000", "#FF89F5", "#00F9F9", "#2C2C2C"}},
        {76, {"#000000", "#FF0405"}},
        {52, {"#FB2A76", "#FF6D00", "#DCDC00", "#9246F4"}},
        {85, {"#292929", "#000000", "#A6A6A6", "#00D4F6"}},
        {88, {"#000000", "#00DE00", "#FFFFFF"}},
        {81, {"#000000", "#00DE00", "#FF3EAA", "#FFE8FA", "#FFACE2"}},
        {48, {"#006800", "#003500", "#BB2222", "#512502", "#391500"}},
        {66, {"#282728", "#008D00", "#FF9E53", "#FF7F00"}},
        {74, {"#FF7979", "#FFFFFF", "#FF2A57", "#000000", "#722121", "#C39898"}},
        {71, {"#9560F8", "#000000", "#00E355"}},
        {99, {"#605F5F", "#FFA8A8", "#000000", "#FFFFFF", "#FF90B2", "#FF277D"}},
        {86, {"#00C426", "#30F43F", "#FF0000", "#FF4132", "#000000"}},
    };
    const auto figures = bookFigures().figures();
    // Sizes are asserted, not just expected, because the loops below index both lists with the
    // same counter.
    ASSERT_EQ(figures.size(), std::size(table));
    for (std::size_t i = 0; i < figures.size(); ++i) {
        EXPECT_EQ(figures[i].paintableCells(), table[i].cells) << "figure " << i;
        ASSERT_EQ(figures[i].palette.size(), table[i].palette.size()) << "figure " << i;
        for (std::size_t k = 0; k < table[i].palette.size(); ++k) {
            const auto want = media::Rgba::fromHex(table[i].palette[k]);
            const auto got = figures[i].palette[k];
            // Alpha is left out here; HoldsThirteenFullFigures already requires 255 for it.
            EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
                << "figure " << i << " colour " << k + 1 << " should be " << table[i].palette[k];
        }
    }
}

TEST(PixelFiguras, KeepsTheTablesOddities) {
    const auto figures = bookFigures().figures();
    // Collects the distinct values of the figure's cells. The palette has six colours but value 6
    // never occurs, so dropping the spare colour as a cleanup would break the palette size in
    // MatchesTheFigureTable.
    std::set<int> usedByEleven;
    for (const auto& row : figures[11].rows) usedByEleven.insert(row.begin(), row.end());
    EXPECT_FALSE(usedByEleven.contains(6)) << "figure 11 offers colour 6 but no cell uses it";
    for (int v : figures[9].rows.back()) EXPECT_EQ(v, 0) << "figure 9 ends with a blank row";
}

TEST(PixelFiguras, RejectsBrokenTables) {
    const std::string row = "[0,0,0,0,0,0,0,0,0,0,0]";
    // Puts the given row first and adds ten blank ones, which makes the required eleven; only the
    // first row varies between cases.
    auto rows = [&](const std::string& first) {
        std::string out = "[" + first;
        for (int i = 1; i < 11; ++i) out += "," + row;
        return out + "]";
    };
    auto figure = [&](const std::string& palette, const std::string& firstRow) {
        return "{\"palette\":" + palette + ",\"rows\":" + rows(firstRow) + "}";
    };
    // The count includes the first figure, so table(good, 12) is that figure plus eleven fillers,
    // one short of thirteen.
    auto table = [&](const std::string& first, int count) {
        std::string out = "{\"figures\":[" + first;
        for (int i = 1; i < count; ++i) out += "," + figure("[[0,0,0,255]]", row);
        return out + "]}";
    };
    const std::string good = figure("[[0,0,0,255]]", row);
    // The control: the table cases below differ from this accepted one in a single respect, so
    // their failure can be put down to that change.
    EXPECT_NO_THROW(PixelFigures::parse(table(good, 13), "ok.json"));
    const struct {
        const char* what;
        std::string json;
    } cases[] = {
        {"not JSON", "{figures"},
        {"twelve figures", table(good, 12)},
        {"a row of ten cells", table(figure("[[0,0,0,255]]", "[0,0,0,0,0,0,0,0,0,0]"), 13)},
        {"a value past the palette", table(figure("[[0,0,0,255]]", "[2,0,0,0,0,0,0,0,0,0,0]"), 13)},
        {"a negative value", table(figure("[[0,0,0,255]]", "[-1,0,0,0,0,0,0,0,0,0,0]"), 13)},
        {"a see-through colour", table(figure("[[0,0,0,128]]", row), 13)},
        {"a channel above 255", table(figure("[[300,0,0,255]]", row), 13)},
        {"an empty palette", table(figure("[]", row), 13)},
    };
    // The exception type is part of the contract: anything not derived from std::runtime_error
    // fails the case too.
    for (const auto& c : cases) EXPECT_THROW(PixelFigures::parse(c.json, "bad.json"), std::runtime_error) << c.what;
}

} // namespace
} // namespace lumora::testing
