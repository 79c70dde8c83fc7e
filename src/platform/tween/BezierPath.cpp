/*
 * Measures a chain of cubic curves once, at construction, so that a share of its length can later
 * be turned into a point. The constructor walks the curve in short chords and stores the running
 * distance; Evaluate searches that table and hands the matching segment and parameter to Point.
 */
#include "platform/tween/BezierPath.h"

#include <algorithm>
#include <stdexcept>

namespace hitch::platform {

BezierPath::BezierPath(Vector3 start, std::vector<Vector3> points, int resolution)
    : start_(start), points_(std::move(points)), resolution_(std::max(1, resolution)) {
    if (points_.empty() || points_.size() % 3 != 0)
        throw std::invalid_argument(
            "A cubic Bézier path needs its points in groups of three (control, control, end)");
    const int samples = SegmentCount() * resolution_;
    sampleLengths_.reserve(static_cast<size_t>(samples) + 1);
    sampleLengths_.push_back(0);
    Vector3 previous = start_;
    for (int i = 1; i <= samples; ++i) {
        // Using i - 1 keeps a segment's last sample inside it: at resolution 10, sample 10 is
        // segment 0 at t = 1 and sample 11 is segment 1 at t = 0.1.
        const int segment = (i - 1) / resolution_;
        const float t = static_cast<float>(i - segment * resolution_) / static_cast<float>(resolution_);
        const Vector3 p = Point(segment, t);
        length_ += Vector3::Distance(previous, p);
        sampleLengths_.push_back(length_);
        previous = p;
    }
}

Vector3 BezierPath::Point(int segment, float t) const {
    // Neighbouring segments share a joint, so segment 1 starts at points_[2], the end point of
    // segment 0.
    const Vector3 p0 = segment == 0 ? start_ : points_[static_cast<size_t>(segment * 3 - 1)];
    const Vector3& c1 = points_[static_cast<size_t>(segment * 3)];
    const Vector3& c2 = points_[static_cast<size_t>(segment * 3 + 1)];
    const Vector3& p1 = points_[static_cast<size_t>(segment * 3 + 2)];
    const float u = 1 - t;
    return p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p1 * (t * t * t);
}

Vector3 BezierPath::Evaluate(float share) const {
    if (points_.empty()) return start_;
    if (share <= 0) return start_;
    if (share >= 1) return points_.back();
    // Find the sample span holding this distance and interpolate the curve parameter in it.
    const float distance = share * length_;
    auto it = std::lower_bound(sampleLengths_.begin(), sampleLengths_.end(), distance);
    // A distance of 0 matches entry 0; lifting i to 1 keeps entry i - 1 valid.
    const int i = std::max(1, static_cast<int>(it - sampleLengths_.begin()));
    const float a = sampleLengths_[static_cast<size_t>(i - 1)], b = sampleLengths_[static_cast<size_t>(i)];
    // Samples at the same place give an empty span, which would otherwise divide by zero.
    const float within = b > a ? (distance - a) / (b - a) : 0;
    // At resolution 10, i = 13 means segment 1 with t between 0.2 and 0.3.
    const int segment = (i - 1) / resolution_;
    const float t0 = static_cast<float>(i - 1 - segment * resolution_) / static_cast<float>(resolution_);
    const float t = t0 + within / static_cast<float>(resolution_);
    return Point(segment, t);
}

}  // namespace hitch::platform
