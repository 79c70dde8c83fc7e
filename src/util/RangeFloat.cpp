/*
 * Draws a random float between the two bounds.
 */
#include "util/RangeFloat.h"

#include "platform/core/Random.h"

namespace hitch {

float RangeFloat::RandomValue() const {
    return platform::Random::Range(min, max);
}

}  // namespace hitch
