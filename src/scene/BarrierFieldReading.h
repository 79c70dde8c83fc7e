#pragma once
#include "platform/core/FieldReader.h"
#include "util/RangeFloat.h"

namespace hitch {

/// A duration in seconds; negative ones are refused, naming the field.
inline void ReadBarrierTime(platform::FieldReader& r, const char* field, float& seconds) {
    float v = seconds;
    if (!r.Read(field, v)) return;
    if (!(v >= 0)) r.Fail(field, "must be a duration of zero seconds or more");
    seconds = v;
}

/// A range written as {"min": a, "max": b}; either member may be left out.
inline void ReadRangeFloat(platform::FieldReader& r, const char* field, RangeFloat& range) {
    r.ReadObject(field, [&](platform::FieldReader& m) {
        m.Read("min", range.min);
        m.Read("max", range.max);
    });
}

}  // namespace hitch
