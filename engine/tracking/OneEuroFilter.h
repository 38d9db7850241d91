#pragma once

namespace lumora {

// Adaptive low-pass filter for a noisy signal: a still signal is smoothed hard (no shimmer),
// a fast one lightly (little lag). The cut-off rises with the signal's filtered speed:
// cutoff = minCutoff + beta * |speed|.
class OneEuroFilter {
public:
    struct Settings {
        double minCutoff = 1.0;  // Hz, at rest
        double beta = 0.05;      // Hz per unit of speed (units per second)
        double speedCutoff = 1.0; // Hz, for the speed estimate itself
    };

    explicit OneEuroFilter(Settings settings) : settings_(settings) {}

    double filter(double value, double time);
    void reset() { primed_ = false; }

private:
    static double smoothing(double cutoff, double dt);

    Settings settings_;
    bool primed_ = false;
    double value_ = 0;
    double speed_ = 0;
    double time_ = 0;
};

} // namespace lumora
