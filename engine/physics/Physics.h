#pragma once

namespace lumora {

class ComponentRegistry;
class Engine;

// Provides ContactSystem2D and Physics3D as engine services and runs both at every physics step,
// after the components' per-step hooks, on the active scene. A second call changes nothing.
void installPhysics(Engine& engine);

// The component types of this module and the camera, with their data fields.
void registerPhysicsTypes(ComponentRegistry& registry);

} // namespace lumora
