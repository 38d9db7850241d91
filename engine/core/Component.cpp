/*
 * Links a component to its engine and scene, switches it on and off, and starts its routines.
 * setEnabled records the flag first, then tells the engine and runs the hook only in a live scene
 * on an active object; running_ keeps those notices paired.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace lumora {

Engine& Component::engine() const {
    Scene* s = scene();
    return s != nullptr && s->engine() != nullptr ? *s->engine() : Engine::current();
}

Scene* Component::scene() const { return object_ != nullptr ? object_->scene() : nullptr; }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ != nullptr && object_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    Scene* s = scene();
    if (s == nullptr || !s->isLive() || !object_->activeInHierarchy() || destroyQueued_) {
        return;
    }
    if (enabled && !running_) {
        // Set before the hook runs, so a component that disables itself inside onEnabled is seen
        // as running and gets its onDisabled.
        running_ = true;
        s->engine()->componentRunning(*this);
        onEnabled();
    } else if (!enabled && running_) {
        running_ = false;
        s->engine()->componentStopped(*this);
        onDisabled();
    }
}

RoutineId Component::startRoutine(Routine routine) {
    if (object_ == nullptr || !object_->activeInHierarchy() || scene() == nullptr || !scene()->isLive()) {
        Log::warning("routine not started: " + typeName() + " on inactive object " +
                     (object_ != nullptr ? object_->path() : std::string("?")));
        return 0;
    }
    return engine().routines().start(this, life_, typeName(), std::move(routine));
}

void Component::stopRoutine(RoutineId id) { engine().routines().stop(id); }

void Component::stopAllRoutines() {
    // With no engine left there is nothing to stop, and engine() must not be asked for one.
    if (Engine::exists()) {
        engine().routines().stopOwner(this);
    }
}

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence the release through free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const auto colon = name.rfind("::");
    // Keeps what follows the last "::", so lumora::Camera becomes Camera.
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

} // namespace lumora
