#pragma once

#include "engine/device/ScreenCapture.h"

#include <string>
#include <string_view>

namespace lumora {
class Engine;
struct WallTime;
} // namespace lumora

namespace lumora::app {

// The pictures the screens save (paintings, selfies) into the storage folder the gallery lists.
class ImagemSalva {
public:
    ImagemSalva() = delete;

    // prefixo + "5-3-2019-9730": day-month-year-hourminutesecond, the numbers without leading zeros.
    static std::string nome(std::string_view prefixo, const WallTime& quando);
    // Captures the whole screen once this frame is drawn, named from one reading of the wall clock
    // (with _2, _3 ... when the name is taken); `done` gets the file, or nothing when it failed.
    // False, logged, when the engine has no screen capture, storage folder or wall clock.
    static bool salvaTela(Engine& engine, std::string_view prefixo, ScreenCapture::Done done = {});
};

} // namespace lumora::app
