/*
 * Sets up 2D and 3D physics on an engine and gives the registry the component types under their
 * names.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/BoxCollider3D.h"
#include "engine/physics/ContactSystem2D.h"
#include "engine/physics/Physics3D.h"

#include <memory>

namespace lumora {

void installPhysics(Engine& engine) {
    // The 2D service alone marks the install as done, since both are provided together below.
    if (engine.findService<ContactSystem2D>() != nullptr) {
        return;
    }
    auto contacts2D = std::make_shared<ContactSystem2D>();
    auto physics3D = std::make_shared<Physics3D>(engine);
    engine.provide(contacts2D);
    engine.provide(physics3D);
    // The handler holds shared pointers, so both systems live as long as it does. It asks for the
    // active scene at each step and so follows scene changes.
    engine.addStageHandler(FrameStage::Physics, [&engine, contacts2D, physics3D] {
        contacts2D->step(engine.activeScene());
        physics3D->step(engine.activeScene());
    });
}

void registerPhysicsTypes(ComponentRegistry& registry) {
    registry.add<BoxCollider2D>("BoxCollider2D");
    registry.add<BoxCollider3D>("BoxCollider3D");
    registry.add<Camera>("Camera");
}

} // namespace lumora
