/*
 * Reads JSON values into typed fields and copies the fields that refer to scene objects. Each
 * readValue overload checks the JSON type and range and reports a mismatch through the context;
 * the code after a check relies on fail() not returning. Object references cannot be resolved
 * while reading, so they are queued in the context and filled in later from the object paths. When
 * objects are cloned, copyValue redirects references through the clone map.
 */
#include "engine/data/TypeTable.h"

#include "engine/data/JsonText.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace lumora {
namespace {
// Numbers place, size and time things: anything beyond this is a typing slip, and infinite or
// overflowing values would reach the drawing and the physics.
constexpr double maxMagnitude = 1e6;

float number(const nlohmann::json& value, ReadContext& context) {
    if (!value.is_number()) {
        context.fail("expected a number, found " + quoteValue(value));
    }
    // Checked as a double before narrowing, so the cast to float cannot overflow. Exactly 1e6
    // still passes.
    const double v = value.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > maxMagnitude) {
        context.fail("the number " + quoteValue(value) + " is out of range (at most 1e6 either way)");
    }
    return static_cast<float>(v);
}

int wholeNumber(const nlohmann::json& value, ReadContext& context) {
    if (!value.is_number_integer()) {
        context.fail("expected a whole number, found " + quoteValue(value));
    }
    // The JSON library keeps unsigned and signed integers apart. A huge unsigned value read as
    // int64 could wrap to a negative number and pass, so it is compared unsigned. 3000000000 fails
    // here, while 2.0 already failed above as not an integer.
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)
                                   : value.get<std::int64_t>() < INT_MIN || value.get<std::int64_t>() > INT_MAX) {
        context.fail("the number " + quoteValue(value) + " is out of range");
    }
    return static_cast<int>(value.get<std::int64_t>());
}

std::string text(const nlohmann::json& value, ReadContext& context) {
    if (!value.is_string()) {
        context.fail("expected text, found " + quoteValue(value));
    }
    return value.get<std::string>();
}

// maxCount must not exceed 4, the size of the result.
std::array<float, 4> numbers(const nlohmann::json& value, std::size_t minCount, std::size_t maxCount,
                             ReadContext& context) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
        context.fail("expected a list of " + std::to_string(minCount) +
                     (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers, found " +
                     quoteValue(value));
    }
    // Entries the list leaves out keep these defaults. The final 1 makes a three-number colour
    // opaque: [1, 0, 0] yields 1, 0, 0, 1.
    std::array<float, 4> out{0, 0, 0, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
        out[i] = number(value[i], context);
    }
    return out;
}

int hexByte(std::string_view text, ReadContext& context) {
    int v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    // from_chars stops at the first character it cannot use, so the end is checked as well;
    // otherwise "1G" would be read as 1.
    if (ec != std::errc{} || ptr != text.data() + text.size()) {
        context.fail("bad colour \"" + std::string(text) + "\"");
    }
    return v;
}

// Queues the lookup of an object path. The callback holds a reference to `out`, which must
// therefore stay alive and at the same address until the queue has run. The path and the context
// are copied, since the caller's may be gone by then.
void deferObject(Handle<SceneObject>& out, const std::string& path, ReadContext& context) {
    ReadContext saved = context;
    context.deferred->push_back([&out, path, saved](const ObjectPaths& paths) {
        out = saved.resolve(paths, path).handle();
    });
}
} // namespace

void readValue(bool& out, const nlohmann::json& value, ReadContext& context) {
    if (!value.is_boolean()) {
        context.fail("expected true or false, found " + quoteValue(value));
    }
    out = value.get<bool>();
}

void readValue(int& out, const nlohmann::json& value, ReadContext& context) { out = wholeNumber(value, context); }

void readValue(float& out, const nlohmann::json& value, ReadContext& context) { out = number(value, context); }

void readValue(double& out, const nlohmann::json& value, ReadContext& context) { out = number(value, context); }

void readValue(std::string& out, const nlohmann::json& value, ReadContext& context) { out = text(value, context); }

void readValue(Vec2& out, const nlohmann::json& value, ReadContext& context) {
    auto v = numbers(value, 2, 2, context);
    out = {v[0], v[1]};
}

void readValue(Vec3& out, const nlohmann::json& value, ReadContext& context) {
    auto v = numbers(value, 2, 3, context);
    out = {v[0], v[1], value.size() == 3 ? v[2] : 0.0F};
}

// Rotations are written as Euler angles in degrees. Two numbers are accepted as for any Vec3,
// leaving z at 0.
void readValue(Quat& out, const nlohmann::json& value, ReadContext& context) {
    Vec3 euler;
    readValue(euler, value, context);
    out = Quat::fromEuler(euler);
}

// Colours are [r, g, b(, a)] in 0..1 or "#RRGGBB" / "#RRGGBBAA".
void readValue(Color& out, const nlohmann::json& value, ReadContext& context) {
    if (value.is_string()) {
        const std::string hex = value.get<std::string>();
        // The length is tested first, so hex[0] is not read from an empty string. "#FF8000" then
        // gives bytes 255, 128, 0 from offsets 1, 3 and 5, with alpha 255.
        if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') {
            context.fail("bad colour " + quoteValue(value));
        }
        const auto byte = [&](std::size_t at) {
            return static_cast<std::uint8_t>(hexByte(std::string_view(hex).substr(at, 2), context));
        };
        out = Color::fromBytes(byte(1), byte(3), byte(5), hex.size() == 9 ? byte(7) : 255);
        return;
    }
    auto v = numbers(value, 3, 4, context);
    out = {v[0], v[1], v[2], v[3]};
}

// Null clears the handle at once; a path leaves it unchanged until the deferred lookup runs.
void readValue(Handle<SceneObject>& out, const nlohmann::json& value, ReadContext& context) {
    if (value.is_null()) {
        out = {};
        return;
    }
    if (!value.is_string()) {
        context.fail("expected the path of an object, found " + quoteValue(value));
    }
    deferObject(out, value.get<std::string>(), context);
}

// An event is a list of {"target": path, "component": type, "call": operation, "arg": value}.
void readValue(Event& out, const nlohmann::json& value, ReadContext& context) {
    if (!value.is_array()) {
        context.fail("expected a list of calls");
    }
    out.calls.clear();
    // Sized once before any element is read: the deferred lookups keep references into these
    // calls, and growing the vector step by step would move them.
    out.calls.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto& item = value[i];
        EventCall& call = out.calls[i];
        if (!item.is_object() || !item.contains("target") || !item.contains("call")) {
            context.fail("a call needs \"target\" and \"call\", found " + quoteValue(item));
        }
        // Unknown keys are refused, so a misspelt optional key such as "arg" is reported instead
        // of being ignored.
        for (const auto& [key, _] : item.items()) {
            if (key != "target" && key != "component" && key != "call" && key != "arg") {
                context.fail("unknown key \"" + key + "\" in a call");
            }
        }
        readValue(call.target, item["target"], context);
        readValue(call.operation, item["call"], context);
        // Component and operation names are not checked against the registry here; Event::invoke
        // logs an unknown one when the event fires.
        call.componentType = item.contains("component") ? text(item["component"], context) : "SceneObject";
        if (!item.contains("arg")) {
            continue;
        }
        const auto& arg = item["arg"];
        if (arg.is_boolean()) {
            call.argument = arg.get<bool>();
        } else if (arg.is_number_integer()) {
            call.argument = wholeNumber(arg, context);
        } else if (arg.is_number()) {
            call.argument = number(arg, context);
        } else if (arg.is_string()) {
            call.argument = arg.get<std::string>();
        } else if (arg.is_object() && arg.contains("object")) {
            // The variant has to hold a handle before the lookup is queued, because the callback
            // writes into that very handle. Assigning the argument again before then would
            // invalidate the reference.
            call.argument = Handle<SceneObject>();
            deferObject(std::get<Handle<SceneObject>>(call.argument), text(arg["object"], context), context);
        } else {
            context.fail("a call's \"arg\" is text, a number, a bool or {\"object\": path}");
        }
    }
}

// Points the copy at whatever the clone map returns for the original's target. A handle whose
// target is gone becomes an empty one.
void copyValue(const Handle<SceneObject>& original, Handle<SceneObject>& copy, const CloneMap& map) {
    SceneObject* target = original.get();
    copy = target != nullptr ? map.map(target)->handle() : Handle<SceneObject>();
}

// Copies the data calls, then remaps their targets and object arguments in place. Passing one
// handle as both source and destination works because the source is read before the destination is
// written. Listeners added by code are not carried over.
void copyValue(const Event& original, Event& copy, const CloneMap& map) {
    copy.calls = original.calls;
    for (auto& call : copy.calls) {
        copyValue(call.target, call.target, map);
        if (auto* h = std::get_if<Handle<SceneObject>>(&call.argument)) {
            copyValue(*h, *h, map);
        }
    }
}

} // namespace lumora
