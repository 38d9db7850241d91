#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace lumora {

// What the data layer knows of one component type.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* findField(const std::string& field) const;
    const OperationInfo* findOperation(const std::string& operation) const;
};

// Every component type the data may name, one line per type where the module registers them.
class ComponentRegistry {
public:
    static ComponentRegistry& global();

    template <typename T>
    void add(std::string name);

    const ComponentType* find(const std::string& name) const;
    const ComponentType* find(const Component& component) const;
    // The component of the named type on the object (a subclass counts), or nullptr.
    Component* componentOf(const SceneObject& object, const std::string& typeName) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, ComponentType> byName_;
    std::map<std::type_index, std::string> byType_;
};

template <typename T>
void ComponentRegistry::add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    TypeTable<T> table;
    if constexpr (requires { T::describe(table); }) {
        T::describe(table);
    }
    ComponentType type;
    type.name = name;
    type.create = [] { return std::make_unique<T>(); };
    type.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    type.fields = std::move(table.fields);
    type.operations = std::move(table.operations);
    byType_[typeid(T)] = name;
    byName_[name] = std::move(type);
}

} // namespace lumora
