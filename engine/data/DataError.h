#pragma once

#include <stdexcept>
#include <string>

namespace lumora {

// A broken data file: names the file, the object path and what was wrong.
class DataError : public std::runtime_error {
public:
    DataError(const std::string& file, const std::string& objectPath, const std::string& problem)
        : std::runtime_error(file + ": " + (objectPath.empty() ? std::string() : objectPath + ": ") + problem) {}
};

} // namespace lumora
