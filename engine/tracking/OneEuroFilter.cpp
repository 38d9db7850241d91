#include "engine/tracking/OneEuroFilter.h"

#include <cmath>
#include <numbers>

namespace lumora {

double OneEuroFilter::smoothing(double cutoff, double dt) {
    const double tau = 1.0 / (2 * std::numbers::pi * cutoff);
    return 1.0 / (1.0 + tau / dt);
}

double OneEuroFilter::filter(double value, double time) {
    const double dt = time - time_;
    if (!primed_ || !(dt > 0)) {
        // The first sample, or one at the same instant (a repeated frame): take it as it is.
        if (!primed_) {
            value_ = value;
            speed_ = 0;
        }
        primed_ = true;
        time_ = time;
        return value_;
    }
    const double rawSpeed = (value - value_) / dt;
    speed_ += smoothing(settings_.speedCutoff, dt) * (rawSpeed - speed_);
    const double cutoff = settings_.minCutoff + settings_.beta * std::abs(speed_);
    value_ += smoothing(cutoff, dt) * (value - value_);
    time_ = time;
    return value_;
}

} // namespace lumora
