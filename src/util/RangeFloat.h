#pragma once

namespace hitch {

/// A closed range of floats, stored in settings.
struct RangeFloat {
    float min = 0;
    float max = 0;

    /// A uniform float from min to max.
    float RandomValue() const;
    bool Contain(float f) const { return min <= f && f <= max; }
};

/// Limits the values that may be entered for a RangeFloat field when settings are edited;
/// no run-time behaviour.
struct RangeFloatAttribute {
    float min;
    float max;
};

}  // namespace hitch
