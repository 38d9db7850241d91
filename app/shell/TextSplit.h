#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumora::app {

class TextSplit {
public:
    TextSplit() = delete;

    // Every piece between separators, empty ones included: "" gives {""}, "a*" gives {"a", ""}.
    static std::vector<std::string> split(std::string_view text, char separator);
};

} // namespace lumora::app
