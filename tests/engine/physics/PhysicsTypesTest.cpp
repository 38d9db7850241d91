/*
 * Builds objects from JSON and checks that the values reach the fields of the colliders and the
 * camera. The types must be registered before the builder runs, because it finds them by name in
 * the registry it is given. The roots come back in the order of the file, which is how the checks
 * below pick their object.
 */
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/TreeBuilder.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/BoxCollider3D.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

TEST(PhysicsTypes, DataSetsEveryField) {
    Engine engine;
    ComponentRegistry registry;
    registerPhysicsTypes(registry);
    TreeBuilder builder("Physics.json", nullptr, registry);
    auto roots = builder.buildFile(nlohmann::json::parse(R"({"objects": [
      {"name": "Card", "rect": {"size": [100, 50]}, "components": [{"type": "BoxCollider2D"}]},
      {"name": "Letter", "components": [{"type": "BoxCollider2D", "size": [10, 12], "offset": [1, 2],
        "isTrigger": false, "useRectSize": false, "enabled": false}]},
      {"name": "Eye", "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 3,
        "fieldOfView": 40, "nearClip": 0.1, "farClip": 50}]},
      {"name": "Volume", "components": [{"type": "BoxCollider3D", "center": [0, 1, 0], "size": [2, 3, 4],
        "isTrigger": true}]}
    ]})"));
    // Stops the test here on a wrong count, since the lines below index all four roots.
    ASSERT_EQ(roots.size(), 4U);

    const auto* card = roots[0]->getComponent<BoxCollider2D>();
    ASSERT_NE(card, nullptr);
    // The data gives this collider no size, so the rectangle's 100 by 50 is used. Its trigger flag
    // is unset too and shows the default, true.
    EXPECT_EQ(card->effectiveSize(), (Vec2{100, 50}));
    EXPECT_TRUE(card->isTrigger);

    const auto* letter = roots[1]->getComponent<BoxCollider2D>();
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->size, (Vec2{10, 12}));
    EXPECT_EQ(letter->offset, (Vec2{1, 2}));
    // Set to false in the data because a 2D collider is a trigger by default: a true here would
    // pass even if the field were never read.
    EXPECT_FALSE(letter->isTrigger);
    EXPECT_FALSE(letter->useRectSize);
    EXPECT_FALSE(letter->enabled());

    const auto* eye = roots[2]->getComponent<Camera>();
    ASSERT_NE(eye, nullptr);
    EXPECT_TRUE(eye->orthographic);
    EXPECT_FLOAT_EQ(eye->orthographicSize, 3);
    EXPECT_FLOAT_EQ(eye->fieldOfView, 40);
    EXPECT_FLOAT_EQ(eye->nearClip, 0.1F);
    EXPECT_FLOAT_EQ(eye->farClip, 50);

    const auto* volume = roots[3]->getComponent<BoxCollider3D>();
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->center, (Vec3{0, 1, 0}));
    EXPECT_EQ(volume->size, (Vec3{2, 3, 4}));
    EXPECT_TRUE(volume->isTrigger);
}

} // namespace
} // namespace lumora
