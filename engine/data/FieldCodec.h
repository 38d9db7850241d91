/*
 * Turns JSON values into typed fields and copies fields between objects, choosing the code by C++
 * type through overloads of readValue() and copyValue(). Containers call the overload for their
 * element type and records go through a table of described fields, so nested types are handled by
 * recursion. A component handle is not filled in place: it queues a callback in the ReadContext,
 * to run once object paths can be looked up. Copying passes a CloneMap down instead, which
 * switches handles to the copied components.
 */
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/data/Event.h"
#include "engine/data/ReadContext.h"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace lumora {

// Declared only, so that the concept and signatures below can name it. The full definition must be
// visible wherever a record is actually read or copied.
template <typename T>
class TypeTable;

// A plain data record (an "Info..." class) that declares its fields with a static describe().
template <typename T>
concept DataRecord = requires(TypeTable<T>& table) { T::describe(table); } && !std::is_base_of_v<Component, T>;

template <DataRecord T>
const TypeTable<T>& recordTable();

// Reading a field's value from the data. Each overload names what it expects when the data is wrong.
void readValue(bool& out, const nlohmann::json& value, ReadContext& context);
void readValue(int& out, const nlohmann::json& value, ReadContext& context);
void readValue(float& out, const nlohmann::json& value, ReadContext& context);
void readValue(double& out, const nlohmann::json& value, ReadContext& context);
void readValue(std::string& out, const nlohmann::json& value, ReadContext& context);
void readValue(Vec2& out, const nlohmann::json& value, ReadContext& context);
void readValue(Vec3& out, const nlohmann::json& value, ReadContext& context);
void readValue(Color& out, const nlohmann::json& value, ReadContext& context);
void readValue(Quat& out, const nlohmann::json& value, ReadContext& context);
void readValue(Handle<SceneObject>& out, const nlohmann::json& value, ReadContext& context);
void readValue(Event& out, const nlohmann::json& value, ReadContext& context);
template <typename C>
    requires std::is_base_of_v<Component, C>
void readValue(Handle<C>& out, const nlohmann::json& value, ReadContext& context);
template <typename R>
void readValue(std::shared_ptr<R>& out, const nlohmann::json& value, ReadContext& context);
template <typename E>
void readValue(std::vector<E>& out, const nlohmann::json& value, ReadContext& context);
template <typename E, std::size_t N>
void readValue(std::array<E, N>& out, const nlohmann::json& value, ReadContext& context);
template <DataRecord T>
void readValue(T& out, const nlohmann::json& value, ReadContext& context);

// Copying a field into a copy of its object: references inside the copied tree follow the copy.
template <typename T>
void copyValue(const T& original, T& copy, const CloneMap& /*map*/) {
    // Types without a more specific overload land here, such as float or std::string. A shared_ptr
    // does too, so original and copy share one resource.
    copy = original;
}
void copyValue(const Handle<SceneObject>& original, Handle<SceneObject>& copy, const CloneMap& map);
void copyValue(const Event& original, Event& copy, const CloneMap& map);
template <typename C>
    requires std::is_base_of_v<Component, C>
void copyValue(const Handle<C>& original, Handle<C>& copy, const CloneMap& map);
template <typename E>
void copyValue(const std::vector<E>& original, std::vector<E>& copy, const CloneMap& map);
template <typename E, std::size_t N>
void copyValue(const std::array<E, N>& original, std::array<E, N>& copy, const CloneMap& map);
template <DataRecord T>
void copyValue(const T& original, T& copy, const CloneMap& map);

// --- templates ---

template <typename C>
    requires std::is_base_of_v<Component, C>
void readValue(Handle<C>& out, const nlohmann::json& value, ReadContext& context) {
    // JSON null clears the handle at once and queues nothing.
    if (value.is_null()) {
        out = {};
        return;
    }
    if (!value.is_string()) {
        context.fail("expected the path of an object");
    }
    // Copied by value because the callback runs later, when the caller's context has moved on to
    // other fields or is gone. The copy keeps the file, object path and field for the error
    // message.
    ReadContext saved = context;
    // The callback holds a reference to the field itself, so the field must stay at the same
    // address until the callbacks have run. context.deferred must be set before a non-null handle
    // is read.
    context.deferred->push_back([&out, path = value.get<std::string>(), saved](const ObjectPaths& paths) {
        SceneObject& target = saved.resolve(paths, path);
        C* component = target.getComponent<C>();
        if (component == nullptr) {
            saved.fail("object \"" + path + "\" has no component of the type this field needs");
        }
        out = component->template handleAs<C>();
    });
}

template <typename R>
void readValue(std::shared_ptr<R>& out, const nlohmann::json& value, ReadContext& context) {
    // Null empties the pointer, which also drops a default resource the field may have held.
    if (value.is_null()) {
        out.reset();
        return;
    }
    if (!value.is_string()) {
        context.fail("expected a resource path");
    }
    // A missing resource is an empty value and a log line, not a broken file.
    out = context.resources != nullptr ? context.resources->load<R>(value.get<std::string>()) : nullptr;
}

template <typename E>
void readValue(std::vector<E>& out, const nlohmann::json& value, ReadContext& context) {
    if (!value.is_array()) {
        context.fail("expected a list");
    }
    // Clearing first makes each element start from its default state. With three default entries
    // and a list of two in the data, the result is two fresh elements, with nothing left over from
    // the old ones.
    out.clear();
    out.resize(value.size()); // sized first: deferred references keep pointing at the elements
    for (std::size_t i = 0; i < value.size(); ++i) {
        readValue(out[i], value[i], context);
    }
}

template <typename E, std::size_t N>
void readValue(std::array<E, N>& out, const nlohmann::json& value, ReadContext& context) {
    // A shorter list is accepted and the elements past its end keep their values: with N = 4 and
    // two values in the data, elements 2 and 3 stay as they were.
    if (!value.is_array() || value.size() > N) {
        context.fail("expected a list of at most " + std::to_string(N) + " values");
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        readValue(out[i], value[i], context);
    }
}

template <DataRecord T>
void readValue(T& out, const nlohmann::json& value, ReadContext& context) {
    if (!value.is_object()) {
        context.fail("expected a record");
    }
    const auto& table = recordTable<T>();
    // Remembered because the loop overwrites context.field. Reading key "price" inside field
    // "Shop.offer" reports errors under "Shop.offer.price", and the next key starts again from
    // "Shop.offer".
    const std::string outer = context.field;
    for (const auto& [key, item] : value.items()) {
        // Keys missing from the data are not visited, so their fields keep the values they had. A
        // key without a described field stops the read.
        const FieldInfo* f = table.findField(key);
        if (f == nullptr) {
            context.fail("unknown record field \"" + key + "\"");
        }
        context.field = outer + "." + key;
        f->read(&out, item, context);
    }
    // Puts the caller's field name back, so that a later element of the same list does not report
    // under this record's last key.
    context.field = outer;
}

template <typename C>
    requires std::is_base_of_v<Component, C>
void copyValue(const Handle<C>& original, Handle<C>& copy, const CloneMap& map) {
    // An empty handle gives an empty handle. A component outside the copied tree is not in the
    // map, which then returns the original, so the copy refers to that same component.
    C* target = original.get();
    // The cast to Component* selects the component overload of map(). The cast back to C* relies
    // on the mapped copy having the same type as its original.
    copy = target != nullptr ? static_cast<C*>(map.map(static_cast<Component*>(target)))->template handleAs<C>()
                             : Handle<C>();
}

template <typename E>
void copyValue(const std::vector<E>& original, std::vector<E>& copy, const CloneMap& map) {
    // Whatever the copy held beyond the original's size is dropped; the elements that remain are
    // overwritten one by one, so that handles in them go through the map.
    copy.resize(original.size());
    for (std::size_t i = 0; i < original.size(); ++i) {
        copyValue(original[i], copy[i], map);
    }
}

template <typename E, std::size_t N>
void copyValue(const std::array<E, N>& original, std::array<E, N>& copy, const CloneMap& map) {
    for (std::size_t i = 0; i < N; ++i) {
        copyValue(original[i], copy[i], map);
    }
}

template <DataRecord T>
void copyValue(const T& original, T& copy, const CloneMap& map) {
    // Only fields listed in describe() are copied; other members keep what the copy already had.
    for (const auto& f : recordTable<T>().fields) {
        f.copy(&original, &copy, map);
    }
}

template <DataRecord T>
const TypeTable<T>& recordTable() {
    // Built on first use and kept for the rest of the program, once per record type, so the
    // returned reference and the field entries found in it stay valid.
    static const TypeTable<T> table = [] {
        TypeTable<T> t;
        T::describe(t);
        return t;
    }();
    return table;
}

} // namespace lumora
