#pragma once
#include <vector>

#include "platform/math/Vector3.h"

namespace hitch::platform {

/// A chain of cubic Bézier segments, sampled for constant-speed travel. The path starts at
/// `start`; `points` come in groups of three per segment: first control point, second
/// control point, end point. `resolution` is the number of samples per segment used to
/// measure its length (at least 1).
class BezierPath {
public:
    BezierPath() = default;
    /// Throws std::invalid_argument when `points` is empty or not a multiple of three.
    BezierPath(Vector3 start, std::vector<Vector3> points, int resolution);

    /// The point at a share 0…1 of the path's length.
    Vector3 Evaluate(float share) const;
    float Length() const { return length_; }
    int SegmentCount() const { return static_cast<int>(points_.size() / 3); }

private:
    Vector3 Point(int segment, float t) const;

    Vector3 start_;
    std::vector<Vector3> points_;
    std::vector<float> sampleLengths_;  // cumulative length at each sample
    int resolution_ = 1;
    float length_ = 0;
};

}  // namespace hitch::platform
