#pragma once

namespace lumora {

class ComponentRegistry;
class Engine;

// Registers the tracking component types under the names scene files use.
void registerTrackingTypes(ComponentRegistry& registry);
// Runs every enabled ImageTracking in the frame's tracking stage (before input).
void installTracking(Engine& engine);

} // namespace lumora
