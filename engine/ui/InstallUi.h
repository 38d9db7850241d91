#pragma once

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"

namespace lumora {

// Registers every UI component type under the name scene files use.
void registerUiTypes(ComponentRegistry& registry);

// Installs the UI on an engine: the UiInput service as the pointer dispatch stage and, when the
// engine has a Renderer service, the UiDrawer service as the draw stage.
void installUi(Engine& engine);

} // namespace lumora
