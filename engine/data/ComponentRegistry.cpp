/*
 * Looks up component types by registered name or by a live component's C++ type, and finds a named
 * type's component on an object. Both ways end in the name map, the type map only leading to a
 * name.
 */
#include "engine/data/ComponentRegistry.h"

#include "engine/core/Log.h"

namespace lumora {

const FieldInfo* ComponentType::findField(const std::string& field) const {
    for (const auto& f : fields) {
        if (f.name == field) {
            return &f;
        }
    }
    return nullptr;
}

const OperationInfo* ComponentType::findOperation(const std::string& operation) const {
    for (const auto& o : operations) {
        if (o.name == operation) {
            return &o;
        }
    }
    return nullptr;
}

ComponentRegistry& ComponentRegistry::global() {
    // Built on the first call, so registration may run during static initialisation.
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::find(const Component& component) const {
    // typeid gives the exact dynamic type, so an unregistered subclass is not found here even if
    // its base is registered.
    auto it = byType_.find(typeid(component));
    return it == byType_.end() ? nullptr : find(it->second);
}

Component* ComponentRegistry::componentOf(const SceneObject& object, const std::string& typeName) const {
    const ComponentType* type = find(typeName);
    if (type == nullptr) {
        return nullptr;
    }
    // isInstance is a dynamic_cast, so a subclass matches too; the first match in component order
    // wins.
    for (const auto& c : object.components()) {
        if (type->isInstance(*c)) {
            return c.get();
        }
    }
    return nullptr;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, _] : byName_) {
        out.push_back(name);
    }
    return out;
}

} // namespace lumora
