/*
 * Builds an AnimationStateMachine from JSON, replacing names with indexes so that a running
 * Animator compares numbers, not strings. Parameters and states are read first, since transitions
 * and the default state refer to them and each reference is resolved on the spot. The first
 * problem ends the load by an exception, so a half-read machine is never returned.
 */
#include "engine/animation/AnimationStateMachine.h"

#include "engine/animation/JsonObjectReader.h"

namespace lumora {
namespace {
// Names an element for error messages: placeOf("states", 2) gives "states[2]".
std::string placeOf(const char* list, std::size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

// A parameter's position in the list becomes its identity: conditions store it, and each Animator
// keeps its values in the same order.
void readParameters(AnimationStateMachine& machine, JsonObjectReader& root) {
    const nlohmann::json& list = root.list("parameters");
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonObjectReader reader(list[i], root.file(), placeOf("parameters", i), {"name", "type", "default"});
        AnimationStateMachine::Parameter p;
        reader.required("name", p.name);
        std::string type;
        reader.required("type", type);
        if (type == "bool") {
            p.type = AnimationStateMachine::ParameterType::Bool;
            reader.optional("default", p.defaultValue);
        } else if (type == "trigger") {
            p.type = AnimationStateMachine::ParameterType::Trigger;
            if (reader.has("default")) {
                reader.fail("a trigger has no default");
            }
        } else {
            reader.fail("unknown parameter type \"" + type + "\" (bool or trigger)");
        }
        // Checked before the push, or the parameter would find itself. Unique names are what make
        // a lookup by name unambiguous.
        if (machine.findParameter(p.name)) {
            reader.fail("a second parameter named \"" + p.name + "\"");
        }
        machine.parameters.push_back(std::move(p));
    }
}

void readStates(AnimationStateMachine& machine, JsonObjectReader& root,
                const AnimationStateMachine::ClipLoader& loadClip) {
    const nlohmann::json& list = root.list("states");
    // The default state is index 0 unless the file names another, so an empty list would leave it
    // pointing at nothing.
    if (list.empty()) {
        root.fail("a state machine needs at least one state");
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonObjectReader reader(list[i], root.file(), placeOf("states", i), {"name", "clip", "speed"});
        AnimationStateMachine::State s;
        reader.required("name", s.name);
        std::string clip;
        reader.optional("clip", clip);
        reader.optional("speed", s.speed);
        if (machine.findState(s.name)) {
            reader.fail("a second state named \"" + s.name + "\"");
        }
        // Without a clip path the loader is not called and the clip stays null. The duplicate
        // check above comes first, so no clip is loaded for a state that is about to be refused.
        if (!clip.empty()) {
            s.clip = loadClip(clip);
        }
        machine.states.push_back(std::move(s));
    }
}

// Needs the machine's parameters complete, as it looks the name up and uses the parameter's type
// to decide whether "equals" is demanded or forbidden.
AnimationStateMachine::Condition readCondition(const AnimationStateMachine& machine,
                                               const nlohmann::json& node, const std::string& file,
                                               const std::string& place) {
    JsonObjectReader reader(node, file, place, {"parameter", "equals"});
    std::string name;
    reader.required("parameter", name);
    const auto index = machine.findParameter(name);
    if (!index) {
        reader.fail("no parameter named \"" + name + "\"");
    }
    // The true given here matters to neither kind: a bool has to state its own value below, and
    // for a trigger the Animator does not look at it.
    AnimationStateMachine::Condition c{*index, true};
    const bool isBool = machine.parameters[*index].type == AnimationStateMachine::ParameterType::Bool;
    if (isBool) {
        reader.required("equals", c.equals);
    } else if (reader.has("equals")) {
        reader.fail("trigger \"" + name + "\" is set or not: it takes no \"equals\"");
    }
    return c;
}

void readTransitions(AnimationStateMachine& machine, JsonObjectReader& root) {
    const nlohmann::json& list = root.list("transitions");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string place = placeOf("transitions", i);
        JsonObjectReader reader(list[i], root.file(), place, {"from", "to", "conditions", "exitTime"});
        AnimationStateMachine::Transition t;
        std::string from;
        std::string to;
        reader.required("from", from);
        reader.required("to", to);
        // With "*" the source stays empty, which Animator takes as a transition from any state.
        if (from != "*") {
            t.from = machine.findState(from);
            if (!t.from) {
                reader.fail("no state named \"" + from + "\"");
            }
        }
        const auto target = machine.findState(to);
        if (!target) {
            reader.fail("no state named \"" + to + "\"");
        }
        t.to = *target;
        const nlohmann::json& conditions = reader.list("conditions");
        for (std::size_t k = 0; k < conditions.size(); ++k) {
            t.conditions.push_back(readCondition(machine, conditions[k], root.file(),
                                                 place + ".conditions[" + std::to_string(k) + "]"));
        }
        if (reader.has("exitTime")) {
            float exit = 0;
            reader.required("exitTime", exit);
            // Zero is allowed and is met as soon as the state is entered; the negated test also
            // refuses NaN.
            if (!(exit >= 0)) {
                reader.fail("the exit time must not be negative");
            }
            t.exitTime = exit;
        }
        // This tests whether an exit time is present, not its value, so a transition with only
        // "exitTime": 0 is accepted.
        if (t.conditions.empty() && !t.exitTime) {
            reader.fail("a transition without conditions needs an exit time");
        }
        machine.transitions.push_back(std::move(t));
    }
}
} // namespace

// Linear search with an exact, case-sensitive match. The index stays right during loading because
// states are only appended, but reordering or removing states later would break the indexes held
// by transitions and by defaultState.
std::optional<std::size_t> AnimationStateMachine::findState(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> AnimationStateMachine::findParameter(const std::string& name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

// The order of the steps matters: conditions need the parameters, and both the default state and
// the transitions need the states. The clip loader is called only while this function runs and is
// not kept.
AnimationStateMachine AnimationStateMachine::fromJson(const nlohmann::json& document, const std::string& file,
                                                      const ClipLoader& loadClip) {
    JsonObjectReader reader(document, file, "", {"parameters", "defaultState", "states", "transitions"});
    AnimationStateMachine machine;
    readParameters(machine, reader);
    readStates(machine, reader, loadClip);
    if (reader.has("defaultState")) {
        std::string name;
        reader.required("defaultState", name);
        const auto index = machine.findState(name);
        if (!index) {
            reader.fail("no state named \"" + name + "\" for the default state");
        }
        machine.defaultState = *index;
    }
    readTransitions(machine, reader);
    return machine;
}

} // namespace lumora
