/*
 * Checks the drawing components as data, without drawing anything. Fields are read from JSON
 * through a registry filled by registerWorldTypes, and a bad value must raise an error that names
 * the field and the file. The last test covers the stroke's list of points: how it grows and
 * shrinks, and which calls it refuses.
 */
#include "engine/data/ComponentRegistry.h"
#include "engine/data/DataError.h"
#include "engine/render/InstallWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PolylineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/data/ReadField.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace lumora {
namespace {

// Reads one field of a registered world type from data, as a scene file would.
void readField(const std::string& type, Component& component, const std::string& field,
               const nlohmann::json& value) {
    // A new registry is filled for each field, so one read cannot affect the next.
    ComponentRegistry registry;
    registerWorldTypes(registry);
    testing::readField(registry, type, component, field, value,
                       {"Test.json", "Stroke", "", nullptr, nullptr});
}

TEST(WorldTypes, ReadTheirFieldsFromData) {
    SpriteRenderer sprite;
    readField("SpriteRenderer", sprite, "sortingOrder", 7);
    // The alpha comes last in the text: 80 in hexadecimal is 128.
    readField("SpriteRenderer", sprite, "color", "#00FF0080");
    readField("SpriteRenderer", sprite, "flipX", true);
    EXPECT_EQ(sprite.sortingOrder, 7);
    EXPECT_EQ(sprite.color, Color::fromBytes(0, 255, 0, 128));
    EXPECT_TRUE(sprite.flipX);

    PolylineRenderer line;
    // The third point has two numbers instead of three, and reading must accept it. The count
    // below covers that, while the values are compared for the second point.
    readField("PolylineRenderer", line, "positions", nlohmann::json::parse("[[0, 0, 0], [1, 2, 0], [3, 1]]"));
    readField("PolylineRenderer", line, "endWidth", 0.5);
    ASSERT_EQ(line.positionCount(), 3);
    EXPECT_EQ(line.positionAt(1), (Vec3{1, 2, 0}));
    EXPECT_FLOAT_EQ(line.endWidth, 0.5F);

    MeshRenderer mesh;
    readField("MeshRenderer", mesh, "shape", "Box");
    readField("MeshRenderer", mesh, "size", nlohmann::json::parse("[2, 1, 0.5]"));
    EXPECT_EQ(mesh.shape, MeshShape::Box);
    EXPECT_EQ(mesh.size, (Vec3{2, 1, 0.5F}));
}

TEST(WorldTypes, RejectUnknownMeshShapesNamingTheField) {
    // Shape names are matched by exact case, so "box" is refused although "Box" is valid, and a
    // number is no substitute for a name.
    for (const nlohmann::json& bad : {nlohmann::json("Cone"), nlohmann::json("box"), nlohmann::json(2)}) {
        MeshRenderer mesh;
        try {
            readField("MeshRenderer", mesh, "shape", bad);
            // This records a failure without leaving the test, so the remaining values are still
            // tried. An exception of another type is not caught here and fails the test too.
            ADD_FAILURE() << "accepted " << bad.dump();
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("shape"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Test.json"), std::string::npos) << e.what();
        }
    }
}

TEST(PolylinePositions, GrowWithTheLastPointAndGuardTheirIndices) {
    SceneObject object("Stroke");
    auto* line = object.addComponent<PolylineRenderer>();
    // New points are copies of the last one. With no points yet there is nothing to copy, so both
    // become the origin.
    line->setPositionCount(2);
    EXPECT_EQ(line->positionAt(1), Vec3{}) << "an empty stroke grows from the origin";
    line->setPosition(1, {2, 3, 0});
    // Growing from 2 to 4 repeats {2, 3, 0} twice and leaves the first two points as they were.
    line->setPositionCount(4);
    EXPECT_EQ(line->positions(), (std::vector<Vec3>{{}, {2, 3, 0}, {2, 3, 0}, {2, 3, 0}}));
    line->setPositionCount(1);
    EXPECT_EQ(line->positionCount(), 1);

    // One point is left, so index 1 is the first one past the end. Bad indices and a negative
    // count raise different exception types, and neither may alter the points.
    EXPECT_THROW(line->setPosition(1, {}), std::out_of_range);
    EXPECT_THROW(line->setPosition(-1, {}), std::out_of_range);
    EXPECT_THROW((void)line->positionAt(5), std::out_of_range);
    EXPECT_THROW(line->setPositionCount(-1), std::invalid_argument);
    EXPECT_EQ(line->positionCount(), 1) << "a refused call changed the stroke";
}

} // namespace
} // namespace lumora
