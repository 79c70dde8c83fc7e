#pragma once
#include <cstdint>

namespace hitch {

/// A closed range of integers, stored in settings.
struct RangeInt {
    int32_t min = 0;
    int32_t max = 0;

    /// A uniform integer from min to max, both included.
    int32_t RandomValue() const;
    bool Contain(int32_t value) const { return min <= value && value <= max; }
};

/// Limits the values that may be entered for a RangeInt field when settings are edited; no
/// run-time behaviour.
struct RangeIntAttribute {
    int32_t min;
    int32_t max;
};

}  // namespace hitch
