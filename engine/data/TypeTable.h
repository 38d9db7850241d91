#pragma once

#include "engine/data/Event.h"
#include "engine/data/ReadContext.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace lumora {

class Component;

// One data field of a component or record type: its name in the data and how to read and copy it.
struct FieldInfo {
    std::string name;
    std::function<void(void* instance, const nlohmann::json& value, ReadContext& context)> read;
    std::function<void(const void* original, void* copy, const CloneMap& map)> copy;
};

// One operation that scene-bound events may call.
struct OperationInfo {
    std::string name;
    std::function<void(Component& target, const EventArg& argument)> call;
};

template <typename T>
class TypeTable;

} // namespace lumora

#include "engine/data/FieldCodec.h"

namespace lumora {

// The fields (and, for components, the operations) of one type, declared once next to the class:
//   static void describe(TypeTable<Abertura>& t) { t.field("CanvasLogin", &Abertura::CanvasLogin); }
template <typename T>
class TypeTable {
public:
    template <typename M>
    TypeTable& field(std::string name, M T::*member) {
        FieldInfo info;
        info.name = std::move(name);
        info.read = [member](void* instance, const nlohmann::json& value, ReadContext& context) {
            readValue(static_cast<T*>(instance)->*member, value, context);
        };
        info.copy = [member](const void* original, void* copy, const CloneMap& map) {
            copyValue(static_cast<const T*>(original)->*member, static_cast<T*>(copy)->*member, map);
        };
        fields.push_back(std::move(info));
        return *this;
    }

    TypeTable& call(std::string name, void (T::*method)()) {
        operations.push_back({std::move(name), [method](Component& c, const EventArg&) {
                                  (static_cast<T&>(c).*method)();
                              }});
        return *this;
    }
    template <typename A>
    TypeTable& call(std::string name, void (T::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        operations.push_back({std::move(name), [method](Component& c, const EventArg& argument) {
                                  (static_cast<T&>(c).*method)(eventArgumentAs<Arg>(argument));
                              }});
        return *this;
    }

    const FieldInfo* findField(const std::string& name) const {
        for (const auto& f : fields) {
            if (f.name == name) {
                return &f;
            }
        }
        return nullptr;
    }

    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
};

} // namespace lumora
