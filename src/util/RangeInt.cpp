/*
 * Draws a random integer from a closed range.
 */
#include "util/RangeInt.h"

#include "platform/core/Random.h"

namespace hitch {

int32_t RangeInt::RandomValue() const {
    if (max <= min) return min;
    // Range leaves out its upper bound, so 1 to 6 calls Range(1, 7).
    return platform::Random::Range(min, max + 1);
}

}  // namespace hitch
