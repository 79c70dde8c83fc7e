/*
 * Supplies the tolerant comparisons shared by several math tests. Both helpers return a GoogleTest
 * result rather than a bool, so a failing EXPECT_TRUE prints the actual and expected values. They
 * are inline because more than one source file includes this header.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace hitch::platform {

// The tolerance applies to each component separately, not to the distance between the points. A
// NaN or infinite actual value fails whatever the tolerance.
inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = 1e-5f) {
    if (std::isfinite(actual.x) && std::isfinite(actual.y) && std::isfinite(actual.z) &&
        std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

/// Same rotation (q and -q alike), with a tolerance in degrees.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float tolDeg = 0.01f) {
    // Finiteness is tested on the components themselves, so a broken quaternion cannot pass on the
    // strength of its computed angle alone.
    bool finite = std::isfinite(actual.x) && std::isfinite(actual.y) && std::isfinite(actual.z) &&
                  std::isfinite(actual.w);
    float angle = Quaternion::Angle(actual, expected);
    if (finite && angle <= tolDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w
           << "), expected (" << expected.x << ", " << expected.y << ", " << expected.z << ", " << expected.w
           << "), " << angle << " degrees apart";
}

}  // namespace hitch::platform
