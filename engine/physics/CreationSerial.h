#pragma once

#include <atomic>
#include <cstdint>

namespace lumora {

// A number that grows with every collider made: the tie-breaker that keeps contact reports in a
// stable order from run to run.
struct CreationSerial {
    std::uint64_t value = next();

    static std::uint64_t next() {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }
};

} // namespace lumora
