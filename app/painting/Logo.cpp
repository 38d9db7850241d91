/*
 * The routine started by onStart reads nextSceneName only after its wait ends.
 */
#include "app/painting/Logo.h"

#include "engine/core/Engine.h"

namespace lumora::app {

Routine Logo::espera() {
    co_await wait(sleepTime);
    if (!nextSceneName.empty()) {
        engine().scenes().load(nextSceneName);
    }
}

} // namespace lumora::app
