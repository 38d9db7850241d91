/*
 * Splits the system time into local calendar parts; if the conversion fails, the result is
 * midnight on 1 January 1970.
 */
#include "engine/device/WallClock.h"

#include <ctime>

namespace lumora {

WallTime SystemWallClock::now() const {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return {};
    }
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

} // namespace lumora
