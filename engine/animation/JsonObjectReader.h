#pragma once

#include "engine/data/TypeTable.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace lumora {

// Reads one object of an animation file: only the keys it knows, each value through the data
// layer's field readers, every failure naming the file, the place in it ("states[2]") and the key.
class JsonObjectReader {
public:
    JsonObjectReader(const nlohmann::json& node, const std::string& file, std::string place,
                     std::initializer_list<std::string_view> keys);

    template <typename T> void required(const char* key, T& out) {
        const nlohmann::json* value = find(key);
        if (value == nullptr) {
            fail("missing \"" + std::string(key) + "\"");
        }
        read(key, *value, out);
    }
    template <typename T> void optional(const char* key, T& out) {
        if (const nlohmann::json* value = find(key)) {
            read(key, *value, out);
        }
    }
    // The list under `key`, empty when absent; fails when it is not a list.
    const nlohmann::json& list(const char* key);
    bool has(const char* key) const { return find(key) != nullptr; }
    const std::string& file() const { return context_.file; }
    const std::string& place() const { return context_.objectPath; }
    [[noreturn]] void fail(const std::string& problem) const;

private:
    const nlohmann::json* find(const char* key) const;
    template <typename T> void read(const char* key, const nlohmann::json& value, T& out) {
        context_.field = key;
        readValue(out, value, context_);
        context_.field.clear();
    }

    const nlohmann::json& node_;
    ReadContext context_;
};

} // namespace lumora
