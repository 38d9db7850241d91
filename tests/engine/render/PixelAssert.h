/*
 * Compares two colours for tests and, when they differ, explains how. The result can go straight
 * into EXPECT_TRUE, which prints the text on failure.
 */
#pragma once

#include "engine/core/Color.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace lumora {

// Colours read back from 8-bit pixels match within a couple of steps per channel.
inline testing::AssertionResult colorNear(const Color& actual, const Color& expected,
                                          float tolerance = 3.0F / 255) {
    // Each channel, alpha included, has to match by itself: 128 against 130 passes, 128 against
    // 133 does not. A NaN channel fails every comparison and so never counts as near.
    const bool near =
        std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
    if (near) {
        return testing::AssertionSuccess();
    }
    std::ostringstream text;
    text << "got (" << actual.r * 255 << ", " << actual.g * 255 << ", " << actual.b * 255 << ", "
         << actual.a * 255 << "), expected (" << expected.r * 255 << ", " << expected.g * 255 << ", "
         << expected.b * 255 << ", " << expected.a * 255 << ")";
    return testing::AssertionFailure() << text.str();
}

} // namespace lumora
