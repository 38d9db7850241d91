/*
 * UI component fields are set from JSON values through a component registry, the way scene data
 * sets them, and then compared with the typed result. Malformed values must raise a DataError
 * whose message names the field.
 */
#include "engine/data/ComponentRegistry.h"
#include "engine/data/DataError.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InstallUi.h"
#include "engine/ui/Text.h"
#include "tests/engine/data/ReadField.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace lumora {
namespace {

// Reads one field of a registered UI type from data, as a scene file would.
void readField(const std::string& type, Component& component, const std::string& field, const nlohmann::json& value) {
    // A fresh registry for each call, so registerUiTypes alone must supply what the read needs.
    ComponentRegistry registry;
    registerUiTypes(registry);
    testing::readField(registry, type, component, field, value,
                       {"Test.json", "Canvas/Box", "", nullptr, nullptr});
}

TEST(UiTypes, ReadAlignmentsAndRecordsFromData) {
    Text text;
    readField("Text", text, "alignment", "BottomRight");
    EXPECT_EQ(text.alignment, BoxAlignment::BottomRight);
    readField("Text", text, "color", "#FF0000");
    EXPECT_EQ(text.color, Color::fromBytes(255, 0, 0));

    GridLayoutGroup grid;
    // The JSON library turns a list of pairs that start with a string into an object, so this is
    // {"left": 4, "top": 2}. The sides left out are not checked.
    readField("GridLayoutGroup", grid, "padding", {{"left", 4}, {"top", 2}});
    EXPECT_EQ(grid.padding.left, 4);
    EXPECT_EQ(grid.padding.top, 2);
    readField("GridLayoutGroup", grid, "cellSize", nlohmann::json::array({80, 60}));
    EXPECT_EQ(grid.cellSize, (Vec2{80, 60}));
}

TEST(UiTypes, RejectMalformedAlignmentsNamingTheField) {
    // An unknown name, a wrong type and null, each tried on a fresh Text.
    for (const nlohmann::json& bad : {nlohmann::json("Middle"), nlohmann::json(3), nlohmann::json(nullptr)}) {
        Text text;
        try {
            readField("Text", text, "alignment", bad);
            // Reached only when the read did not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "accepted " << bad.dump();
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("alignment"), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace lumora
