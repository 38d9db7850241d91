#pragma once

#include "engine/data/ComponentRegistry.h"
#include "engine/data/ReadContext.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace lumora::testing {

// Reads one field of a type the registry knows from data, as a scene file would; `context` says
// where (the field's name is set from `field`).
inline void readField(const ComponentRegistry& registry, const std::string& type, Component& component,
                      const std::string& field, const nlohmann::json& value, ReadContext context) {
    const ComponentType* t = registry.find(type);
    ASSERT_NE(t, nullptr) << type;
    const FieldInfo* f = t->findField(field);
    ASSERT_NE(f, nullptr) << type << "." << field;
    context.field = field;
    f->read(&component, value, context);
}

} // namespace lumora::testing
