/*
 * Reads a data file in two steps, text and then JSON, so that failures carry the file's name.
 */
#include "tools/media/DataFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lumora::media {

std::string readDataFile(const std::filesystem::path& file, const std::string& what) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + what + " " + file.string());
    std::stringstream text;
    // An empty file gives an empty string here; parseDataJson then refuses it, since empty text is
    // not JSON.
    text << in.rdbuf();
    return text.str();
}

nlohmann::json parseDataJson(const std::string& text, const std::string& fileName) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(fileName + ": not valid JSON: " + e.what());
    }
}

} // namespace lumora::media
