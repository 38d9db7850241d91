#include "engine/data/TypeTable.h"

#include <charconv>

namespace lumora {
namespace {
float number(const nlohmann::json& value, ReadContext& context) {
    if (!value.is_number()) {
        context.fail("expected a number, found " + value.dump());
    }
    return value.get<float>();
}

std::array<float, 4> numbers(const nlohmann::json& value, std::size_t minCount, std::size_t maxCount,
                             ReadContext& context) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
        context.fail("expected a list of " + std::to_string(minCount) +
                     (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers, found " +
                     value.dump());
    }
    std::array<float, 4> out{0, 0, 0, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
        out[i] = number(value[i], context);
    }
    return out;
}

int hexByte(std::string_view text, ReadContext& context) {
    int v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    if (ec != std::errc{} || ptr != text.data() + text.size()) {
        context.fail("bad colour \"" + std::string(text) + "\"");
    }
    return v;
}

void deferObject(Handle<SceneObject>& out, const std::string& path, ReadContext& context) {
    ReadContext saved = context;
    context.deferred->push_back([&out, path, saved](const ObjectPaths& paths) {
        out = saved.resolve(paths, path).handle();
    });
}
} // namespace

void readValue(bool& out, const nlohmann::json& value, ReadContext& context) {
    if (!value.is_boolean()) {
        context.fail("expected true or false, found " + value.dump());
    }
    out = value.get<bool>();
}

void readValue(int& out, const nlohmann::json& value, ReadContext& context) {
    if (!value.is_number_integer()) {
        context.fail("expected a whole number, found " + value.dump());
    }
    out = value.get<int>();
}

void readValue(float& out, const nlohmann::json& value, ReadContext& context) { out = number(value, context); }

void readValue(double& out, const nlohmann::json& value, ReadContext& context) { out = number(value, context); }

void readValue(std::string& out, const nlohmann::json& value, ReadContext& context) {
    if (!value.is_string()) {
        context.fail("expected text, found " + value.dump());
    }
    out = value.get<std::string>();
}

void readValue(Vec2& out, const nlohmann::json& value, ReadContext& context) {
    auto v = numbers(value, 2, 2, context);
    out = {v[0], v[1]};
}

void readValue(Vec3& out, const nlohmann::json& value, ReadContext& context) {
    auto v = numbers(value, 2, 3, context);
    out = {v[0], v[1], value.size() == 3 ? v[2] : 0.0F};
}

void readValue(Quat& out, const nlohmann::json& value, ReadContext& context) {
    Vec3 euler;
    readValue(euler, value, context);
    out = Quat::fromEuler(euler);
}

// Colours are [r, g, b(, a)] in 0..1 or "#RRGGBB" / "#RRGGBBAA".
void readValue(Color& out, const nlohmann::json& value, ReadContext& context) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text.size() != 7 && text.size() != 9) {
            context.fail("bad colour \"" + text + "\"");
        }
        if (text[0] != '#') {
            context.fail("bad colour \"" + text + "\"");
        }
        const auto byte = [&](std::size_t at) {
            return static_cast<std::uint8_t>(hexByte(std::string_view(text).substr(at, 2), context));
        };
        out = Color::fromBytes(byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 255);
        return;
    }
    auto v = numbers(value, 3, 4, context);
    out = {v[0], v[1], v[2], v[3]};
}

void readValue(Handle<SceneObject>& out, const nlohmann::json& value, ReadContext& context) {
    if (value.is_null()) {
        out = {};
        return;
    }
    if (!value.is_string()) {
        context.fail("expected the path of an object, found " + value.dump());
    }
    deferObject(out, value.get<std::string>(), context);
}

// An event is a list of {"target": path, "component": type, "call": operation, "arg": value}.
void readValue(Event& out, const nlohmann::json& value, ReadContext& context) {
    if (!value.is_array()) {
        context.fail("expected a list of calls");
    }
    out.calls.clear();
    out.calls.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto& item = value[i];
        EventCall& call = out.calls[i];
        if (!item.is_object() || !item.contains("target") || !item.contains("call")) {
            context.fail("a call needs \"target\" and \"call\", found " + item.dump());
        }
        for (const auto& [key, _] : item.items()) {
            if (key != "target" && key != "component" && key != "call" && key != "arg") {
                context.fail("unknown key \"" + key + "\" in a call");
            }
        }
        readValue(call.target, item["target"], context);
        readValue(call.operation, item["call"], context);
        call.componentType = item.value("component", std::string("SceneObject"));
        if (!item.contains("arg")) {
            continue;
        }
        const auto& arg = item["arg"];
        if (arg.is_boolean()) {
            call.argument = arg.get<bool>();
        } else if (arg.is_number_integer()) {
            call.argument = arg.get<int>();
        } else if (arg.is_number()) {
            call.argument = arg.get<float>();
        } else if (arg.is_string()) {
            call.argument = arg.get<std::string>();
        } else if (arg.is_object() && arg.contains("object")) {
            call.argument = Handle<SceneObject>();
            deferObject(std::get<Handle<SceneObject>>(call.argument), arg["object"].get<std::string>(), context);
        } else {
            context.fail("a call's \"arg\" is text, a number, a bool or {\"object\": path}");
        }
    }
}

void copyValue(const Handle<SceneObject>& original, Handle<SceneObject>& copy, const CloneMap& map) {
    SceneObject* target = original.get();
    copy = target != nullptr ? map.map(target)->handle() : Handle<SceneObject>();
}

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
