#include "app/main/App.h"

#include "app/shell/Abertura.h"
#include "app/shell/Loading.h"
#include "app/shell/LoadingDidatico.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/ui/InstallUi.h"

namespace lumora::app {

void registerAllTypes() {
    auto& registry = ComponentRegistry::global();
    registerUiTypes(registry);
    registerPhysicsTypes(registry);
    registry.add<Abertura>("Abertura");
    registry.add<Loading>("Loading");
    registry.add<LoadingDidatico>("LoadingDidatico");
}

} // namespace lumora::app
