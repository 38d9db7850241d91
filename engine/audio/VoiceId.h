#pragma once

#include <cstdint>

namespace lumora {

// Names one playing sound. Ids are never reused, so a stale id only ever reads as stopped.
struct VoiceId {
    std::uint64_t value = 0;

    constexpr bool valid() const { return value != 0; }
    constexpr bool operator==(const VoiceId&) const = default;
};

} // namespace lumora
