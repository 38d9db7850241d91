#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace lumora {

// A template resource: the parsed data of one object tree, instantiated by path.
struct Template {
    std::string path; // resource path, "Prefabs/CanvasMsg"
    std::string file; // for error messages
    nlohmann::json data;
};

} // namespace lumora
