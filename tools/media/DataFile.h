#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace lumora::media {

// The whole text of one of the builder's data files; std::runtime_error "cannot read WHAT FILE"
// when it cannot be read.
std::string readDataFile(const std::filesystem::path& file, const std::string& what);

// The JSON of a data file's text; std::runtime_error "FILE: not valid JSON: ..." when it is not.
nlohmann::json parseDataJson(const std::string& text, const std::string& fileName);

} // namespace lumora::media
