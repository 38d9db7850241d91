#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace lumora {

// Data files nest no deeper than this (the shipped ones reach 16); deeper text is refused
// before anything walks it recursively.
constexpr int maxJsonDepth = 64;

// Parses the text of a data file: nesting deeper than maxJsonDepth and invalid JSON fail with a
// DataError naming the file and the place.
nlohmann::json parseJsonText(std::string_view text, const std::string& file);

// A value for an error message: its JSON text, cut short when long.
std::string quoteValue(const nlohmann::json& value);

} // namespace lumora
