#pragma once

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/UiDrawer.h"

namespace lumora {

// Registers every UI component type under the name scene files use.
void registerUiTypes(ComponentRegistry& registry);

// Installs the UI on an engine: the UiInput service as the pointer dispatch stage and, when the
// engine already has a Renderer service, the UiDrawer service as the draw stage, a picture
// loader for sprites and textures, and frame capture if nothing provides it yet. An empty
// font folder means the "fonts" folder beside the resources.
void installUi(Engine& engine, UiDrawOptions drawOptions = {});

} // namespace lumora
