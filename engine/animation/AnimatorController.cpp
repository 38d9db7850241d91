/*
 * Turns a parsed JSON document into a controller whose transitions and conditions refer to states
 * and parameters by index, not by name. The sections are read in a fixed order (parameters,
 * states, default state, transitions) because names are resolved against what the controller
 * already holds. Objects are read through a JsonObjectReader that knows their keys, and a problem
 * found here ends the read through its fail, which does not return, so no half-filled controller
 * is handed back.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/JsonObjectReader.h"

namespace lumora {
namespace {
// Gives error messages their place in the file: "states" and 2 become "states[2]".
std::string placeOf(const char* list, std::size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

void readParameters(AnimatorController& controller, JsonObjectReader& root) {
    const nlohmann::json& list = root.list("parameters");
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonObjectReader reader(list[i], root.file(), placeOf("parameters", i), {"name", "type", "default"});
        AnimatorController::Parameter p;
        reader.required("name", p.name);
        std::string type;
        reader.required("type", type);
        if (type == "bool") {
            p.type = AnimatorController::ParameterType::Bool;
            reader.optional("default", p.defaultValue);
        } else if (type == "trigger") {
            p.type = AnimatorController::ParameterType::Trigger;
            // Checked by presence, so even "default": false is refused on a trigger.
            if (reader.has("default")) {
                reader.fail("a trigger has no default");
            }
        } else {
            reader.fail("unknown parameter type \"" + type + "\" (bool or trigger)");
        }
        // Bools and triggers share one set of names. findParameter returns the first match, so a
        // second parameter of the same name could never be reached by a condition.
        if (controller.findParameter(p.name)) {
            reader.fail("a second parameter named \"" + p.name + "\"");
        }
        controller.parameters.push_back(std::move(p));
    }
}

void readStates(AnimatorController& controller, JsonObjectReader& root,
                const AnimatorController::ClipLoader& loadClip) {
    const nlohmann::json& list = root.list("states");
    // An absent "states" key ends up here too, since the reader gives an empty list for it.
    if (list.empty()) {
        root.fail("a controller needs at least one state");
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonObjectReader reader(list[i], root.file(), placeOf("states", i), {"name", "clip", "speed"});
        AnimatorController::State s;
        reader.required("name", s.name);
        std::string clip;
        reader.optional("clip", clip);
        reader.optional("speed", s.speed);
        if (controller.findState(s.name)) {
            reader.fail("a second state named \"" + s.name + "\"");
        }
        // A state whose clip is absent or an empty string is kept without calling the loader.
        if (!clip.empty()) {
            s.clip = loadClip(clip);
        }
        controller.states.push_back(std::move(s));
    }
}

// Needs the parameters read first, as it looks the name up in the controller. With a bool "open"
// at index 2, {"parameter": "open", "equals": false} becomes {2, false}.
AnimatorController::Condition readCondition(const AnimatorController& controller, const nlohmann::json& node,
                                            const std::string& file, const std::string& place) {
    JsonObjectReader reader(node, file, place, {"parameter", "equals"});
    std::string name;
    reader.required("parameter", name);
    const auto index = controller.findParameter(name);
    if (!index) {
        reader.fail("no parameter named \"" + name + "\"");
    }
    // The true stays for a trigger, where it means "is set"; a bool must state its value and
    // overwrites it.
    AnimatorController::Condition c{*index, true};
    const bool isBool = controller.parameters[*index].type == AnimatorController::ParameterType::Bool;
    if (isBool) {
        reader.required("equals", c.equals);
    } else if (reader.has("equals")) {
        reader.fail("trigger \"" + name + "\" is set or not: it takes no \"equals\"");
    }
    return c;
}

void readTransitions(AnimatorController& controller, JsonObjectReader& root) {
    const nlohmann::json& list = root.list("transitions");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string place = placeOf("transitions", i);
        JsonObjectReader reader(list[i], root.file(), place, {"from", "to", "conditions", "exitTime"});
        AnimatorController::Transition t;
        std::string from;
        std::string to;
        reader.required("from", from);
        reader.required("to", to);
        // "*" leaves t.from unset, so the transition is tied to no single source state. A state
        // that is itself named "*" therefore cannot be picked as a source.
        if (from != "*") {
            t.from = controller.findState(from);
            if (!t.from) {
                reader.fail("no state named \"" + from + "\"");
            }
        }
        const auto target = controller.findState(to);
        if (!target) {
            reader.fail("no state named \"" + to + "\"");
        }
        t.to = *target;
        const nlohmann::json& conditions = reader.list("conditions");
        for (std::size_t k = 0; k < conditions.size(); ++k) {
            t.conditions.push_back(readCondition(controller, conditions[k], root.file(),
                                                 place + ".conditions[" + std::to_string(k) + "]"));
        }
        if (reader.has("exitTime")) {
            float exit = 0;
            reader.required("exitTime", exit);
            // Written as a negated comparison so that NaN, for which every ordering test is false,
            // is refused along with negative values.
            if (!(exit >= 0)) {
                reader.fail("the exit time must not be negative");
            }
            t.exitTime = exit;
        }
        // With neither conditions nor an exit time, nothing would say when the transition may
        // fire.
        if (t.conditions.empty() && !t.exitTime) {
            reader.fail("a transition without conditions needs an exit time");
        }
        controller.transitions.push_back(std::move(t));
    }
}
} // namespace

// Exact match in list order. The index returned is what transitions and defaultState store, so
// reordering or removing states after loading would make them point at the wrong ones.
std::optional<std::size_t> AnimatorController::findState(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> AnimatorController::findParameter(const std::string& name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

AnimatorController AnimatorController::fromJson(const nlohmann::json& document, const std::string& file,
                                                const ClipLoader& loadClip) {
    JsonObjectReader reader(document, file, "", {"parameters", "defaultState", "states", "transitions"});
    AnimatorController controller;
    readParameters(controller, reader);
    readStates(controller, reader, loadClip);
    // Without the key, defaultState keeps the value a new controller starts with.
    if (reader.has("defaultState")) {
        std::string name;
        reader.required("defaultState", name);
        const auto index = controller.findState(name);
        if (!index) {
            reader.fail("no state named \"" + name + "\" for the default state");
        }
        controller.defaultState = *index;
    }
    // Comes last because transitions resolve both state names and parameter names.
    readTransitions(controller, reader);
    return controller;
}

} // namespace lumora
