#include "engine/tracking/OneEuroFilter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lumora {
namespace {

TEST(OneEuroFilter, CalmsAStillSignalAndFollowsAMovingOne) {
    OneEuroFilter still({1.0, 0.02, 1.0});
    OneEuroFilter moving({1.0, 0.02, 1.0});
    double stillSpread = 0;
    double lag = 0;
    for (int i = 0; i < 300; ++i) {
        const double t = i / 30.0;
        const double noise = (i % 2 == 0 ? 0.5 : -0.5);
        const double calm = still.filter(100 + noise, t) - 100;
        if (i >= 30) { // after a second to settle
            stillSpread = std::max(stillSpread, std::abs(calm));
        }
        const double target = 300 * t; // 300 units a second
        lag = moving.filter(target, t) - target;
    }
    EXPECT_LT(stillSpread, 0.5 * 0.5);
    EXPECT_LT(std::abs(lag), 0.1 * 300); // under a tenth of a second behind
}

} // namespace
} // namespace lumora
