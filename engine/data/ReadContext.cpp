/*
 * Turns reading problems, including a path that is not in the map, into a DataError with the file,
 * the object path and, when one is set, the field.
 */
#include "engine/data/ReadContext.h"

#include "engine/data/DataError.h"

namespace lumora {

void ReadContext::fail(const std::string& problem) const {
    throw DataError(file, objectPath, field.empty() ? problem : "field " + field + ": " + problem);
}

SceneObject& ReadContext::resolve(const ObjectPaths& paths, const std::string& path) const {
    auto it = paths.find(path);
    if (it == paths.end()) {
        fail("reference to an object that is not in the file: \"" + path + "\"");
    }
    return *it->second;
}

} // namespace lumora
