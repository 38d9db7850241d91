#pragma once

namespace lumora {

// A moment of the local calendar, read at once (so the parts never straddle a second turning over).
struct WallTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;  // 0..23
    int minute = 0;
    int second = 0;
};

// The calendar clock, for names of saved files.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual WallTime now() const = 0;
};

// The machine's local time.
class SystemWallClock final : public WallClock {
public:
    WallTime now() const override;
};

// For tests: the time it is told.
class FixedWallClock final : public WallClock {
public:
    explicit FixedWallClock(WallTime at) : time(at) {}
    WallTime now() const override { return time; }

    WallTime time;
};

} // namespace lumora
