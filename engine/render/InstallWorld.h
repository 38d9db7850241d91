#pragma once

#include <functional>

namespace lumora {

class ComponentRegistry;
class Engine;
class Renderer;
class WorldDrawer;

// The world renderer types under the names scene files use.
void registerWorldTypes(ComponentRegistry& registry);

// Install once per engine, with one of the two. Both provide the WorldDrawer service over the
// engine's Renderer service, which must exist. This one plugs it into `frameHook`, the slot that
// another drawer calls between clearing and finishing its frame (the UI drawer's drawWorld):
// the UI module comes after this one, so it hands its slot in rather than being reached for.
WorldDrawer& installWorldDrawing(Engine& engine, std::function<void()>& frameHook);
// For engines without a UI drawer: the WorldDrawer draws whole frames as the draw stage, and
// pictures load as Texture resources.
WorldDrawer& installWorldDrawing(Engine& engine);

// Pictures load as Texture resources of this renderer, decoded ahead on a worker when prepared.
void registerPictureLoader(Engine& engine, Renderer& renderer);

} // namespace lumora
