#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace lumora::media {

// Picture names (ASCII, as in the resource paths) mapped to the emoji each picture is drawn from.
class EmojiTable {
public:
    static EmojiTable load(const std::filesystem::path& file);

    bool has(const std::string& name) const { return emoji_.contains(name); }
    // Throws naming the picture when the table has no emoji for it.
    const std::string& emoji(const std::string& name) const;

private:
    std::map<std::string, std::string> emoji_;
};

} // namespace lumora::media
