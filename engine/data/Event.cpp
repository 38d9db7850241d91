/*
 * Runs an event: first the calls described by data, then the listeners added by code. Each data
 * call resolves its target, then goes either to the object itself or through the component
 * registry to a named operation. A call that cannot be resolved is logged and skipped, and the
 * rest still run.
 */
#include "engine/data/Event.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

namespace lumora {
namespace {
// The operations events may call on a scene object itself.
void callOnObject(SceneObject& target, const EventCall& call) {
    if (call.operation == "setActive") {
        // A nonzero int counts as true; a missing argument or one of another type counts as false
        // and deactivates the object.
        target.setActive(eventArgumentAs<bool>(call.argument));
    } else if (call.operation == "destroy") {
        target.destroy();
    } else {
        Log::error("event calls unknown scene object operation " + call.operation + " on " + target.path());
    }
}
} // namespace

void Event::invoke() const {
    // Copies: a call may destroy or rewire the object that owns this event.
    const auto callsNow = calls;
    const auto listenersNow = listeners_;
    for (const auto& call : callsNow) {
        // Resolved just before each call, because an earlier call may have ended this target's
        // life.
        SceneObject* target = call.target.get();
        if (target == nullptr) {
            Log::warning("event call " + call.operation + " skipped: its target is gone");
            continue;
        }
        if (call.componentType == "SceneObject") {
            callOnObject(*target, call);
            continue;
        }
        const auto& registry = ComponentRegistry::global();
        const ComponentType* type = registry.find(call.componentType);
        Component* component = registry.componentOf(*target, call.componentType);
        const OperationInfo* op = type != nullptr ? type->findOperation(call.operation) : nullptr;
        if (component == nullptr || op == nullptr) {
            Log::error("event call " + call.componentType + "." + call.operation + " on " + target->path() +
                       " has no such component or operation");
            continue;
        }
        op->call(*component, call.argument);
    }
    for (const auto& listener : listenersNow) {
        listener();
    }
}

} // namespace lumora
