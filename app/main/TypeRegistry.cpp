#include "app/main/App.h"

#include "engine/data/ComponentRegistry.h"

namespace lumora::app {

void registerAllTypes() {
    [[maybe_unused]] auto& registry = ComponentRegistry::global();
}

} // namespace lumora::app
