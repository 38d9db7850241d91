#include "engine/core/BackgroundThread.h"

#if defined(__linux__)
#include <sys/resource.h>
#endif

#include <algorithm>
#include <thread>

namespace lumora {

std::size_t backgroundWorkers(std::size_t pieces) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const auto workers = static_cast<std::size_t>(std::clamp(cores - 1, 1, 4));
    return std::clamp<std::size_t>(pieces, 1, workers);
}

void giveWayToFrames() {
#if defined(__linux__)
    // Linux gives each thread a niceness of its own; 10 leaves about a tenth of a shared core.
    constexpr int niceness = 10;
    setpriority(PRIO_PROCESS, 0, niceness);
#endif
}

} // namespace lumora
