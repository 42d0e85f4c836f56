// Points along a path of straight or Catmull-Rom segments, measured so that progress maps to
// distance (even speed). Private to the tweening library.
#pragma once

#include <vector>

#include "platform/math/vec.h"
#include "platform/tween/tween.h"

namespace platform::detail {

class PathCurve {
  public:
    /// `points` in order (the first is where the path starts); `resolution` samples per
    /// segment measure a curved path.
    void Build(std::vector<Vec3> points, PathType type, int resolution);
    /// The point at progress `k` of the whole length; outside [0, 1] the end segments extend.
    Vec3 At(float k) const;
    /// Direction of travel at progress `k` (unit length, or zero on a path without length).
    Vec3 Direction(float k) const;
    float Length() const { return length_; }
    Vec3 front() const { return points_.empty() ? Vec3{} : points_.front(); }
    Vec3 back() const { return points_.empty() ? Vec3{} : points_.back(); }

  private:
    Vec3 Segment(size_t i, float u) const;  // point at parameter u of segment i (i, i + 1)
    std::vector<Vec3> points_;
    PathType type_ = PathType::Linear;
    // Arc-length table: samples_[j] is (segment + u, distance from the start).
    struct Sample {
        float param;
        float distance;
    };
    std::vector<Sample> samples_;
    float length_ = 0;
};

}  // namespace platform::detail
