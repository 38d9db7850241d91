// Play scripts: the line and word parser, and each word read as the numbers steps take.
#include "engine/player/PlayScript.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using lumora::PlayScript;
    try {
        for (const auto& step : PlayScript::parse(std::string(reinterpret_cast<const char*>(data), size))) {
            for (std::size_t i = 1; i < step.words.size(); ++i) {
                for (const auto read : {+[](const lumora::ScriptStep& s, std::size_t k) { PlayScript::seconds(s, k); },
                                        +[](const lumora::ScriptStep& s, std::size_t k) { PlayScript::count(s, k); },
                                        +[](const lumora::ScriptStep& s, std::size_t k) { PlayScript::coordinate(s, k); }}) {
                    try {
                        read(step, i);
                    } catch (const PlayScript::Failure&) {
                        // A bad number fails its step: what the player must do.
                    }
                }
            }
        }
    } catch (const std::runtime_error&) {
        // An unclosed quote names its line.
    }
    return 0;
}
