/*
 * Reads a JSON object of picture names and emoji into a map and answers lookups from it. Loading
 * checks the values first, so a table that loads holds no empty emoji.
 */
#include "tools/media/EmojiTable.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace lumora::media {

EmojiTable EmojiTable::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read emoji table " + file.string());
    // With exceptions turned off, malformed JSON yields a discarded value, which is not an object
    // and so fails the next check with the file's name.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) throw std::runtime_error(file.string() + ": must be an object of name -> emoji");
    EmojiTable table;
    for (const auto& [name, value] : doc.items()) {
        if (!value.is_string() || value.get<std::string>().empty())
            throw std::runtime_error(file.string() + ": '" + name + "' needs an emoji");
        table.emoji_.emplace(name, value.get<std::string>());
    }
    return table;
}

const std::string& EmojiTable::emoji(const std::string& name) const {
    const auto found = emoji_.find(name);
    if (found == emoji_.end()) throw std::runtime_error("no emoji for picture '" + name + "' in Emoji.json");
    return found->second;
}

} // namespace lumora::media
