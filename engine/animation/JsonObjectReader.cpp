/*
 * Checks a JSON object's shape and keys up front, then hands out its values by key, with failures
 * reported through one shared context.
 */
#include "engine/animation/JsonObjectReader.h"

#include "engine/data/JsonText.h"

#include <algorithm>

namespace lumora {

// Keeps a reference to the node, so the document must outlive the reader. context_ is set up
// before the body runs, which lets these checks call fail.
JsonObjectReader::JsonObjectReader(const nlohmann::json& node, const std::string& file, std::string place,
                                   std::initializer_list<std::string_view> keys)
    : node_(node), context_{file, std::move(place), "", nullptr, nullptr} {
    if (!node_.is_object()) {
        fail("expected an object, found " + quoteValue(node_));
    }
    for (const auto& [key, _] : node_.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            fail("unknown key \"" + key + "\"");
        }
    }
}

const nlohmann::json* JsonObjectReader::find(const char* key) const {
    const auto it = node_.find(key);
    return it == node_.end() ? nullptr : &*it;
}

const nlohmann::json& JsonObjectReader::list(const char* key) {
    // Static because a reference to it is returned and must stay valid after the call.
    static const nlohmann::json empty = nlohmann::json::array();
    const nlohmann::json* value = find(key);
    if (value == nullptr) {
        return empty;
    }
    if (!value->is_array()) {
        // Names the key in the message; it needs no clearing, as the fail below does not return.
        context_.field = key;
        context_.fail("expected a list, found " + quoteValue(*value));
    }
    return *value;
}

void JsonObjectReader::fail(const std::string& problem) const {
    context_.fail(problem);
}

} // namespace lumora
