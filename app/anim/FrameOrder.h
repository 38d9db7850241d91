#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumora::app {

// The order of frame pictures by name, reading runs of digits as numbers: "Voo_2" comes
// before "Voo_10", where plain text order would put it after.
struct FrameOrder {
    static bool before(std::string_view a, std::string_view b);
    static void sort(std::vector<std::string>& paths);
};

} // namespace lumora::app
