#pragma once

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace lumora {

using EventArg = std::variant<std::monostate, std::string, int, float, bool, Handle<SceneObject>>;

// One call of a scene-bound event: an operation of a component type on a target object.
struct EventCall {
    Handle<SceneObject> target;
    std::string componentType;
    std::string operation;
    EventArg argument;
};

// A list of calls from the data, plus listeners added by code. Invoking runs both, in that order.
class Event {
public:
    void invoke() const;
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    std::vector<EventCall> calls;

private:
    std::vector<std::function<void()>> listeners_;
};

} // namespace lumora

namespace lumora {

// Converts an event's argument to the type the called operation takes.
template <typename A>
A eventArgumentAs(const EventArg& argument) {
    if constexpr (std::is_same_v<A, SceneObject*>) {
        const auto* h = std::get_if<Handle<SceneObject>>(&argument);
        return h != nullptr ? h->get() : nullptr;
    } else if constexpr (std::is_same_v<A, std::string>) {
        const auto* s = std::get_if<std::string>(&argument);
        return s != nullptr ? *s : std::string();
    } else if constexpr (std::is_same_v<A, bool>) {
        if (const auto* b = std::get_if<bool>(&argument)) {
            return *b;
        }
        const auto* i = std::get_if<int>(&argument);
        return i != nullptr && *i != 0;
    } else {
        static_assert(std::is_arithmetic_v<A>, "event operations take text, a number, a bool or an object");
        if (const auto* i = std::get_if<int>(&argument)) {
            return static_cast<A>(*i);
        }
        const auto* f = std::get_if<float>(&argument);
        return f != nullptr ? static_cast<A>(*f) : A{};
    }
}

} // namespace lumora
