/*
 * Measures a path once in Build, then answers progress queries from the resulting table. At turns
 * progress into a distance, finds the samples around it and evaluates the segment there; Direction
 * is the normalized difference of two such points.
 */
#include "platform/tween/path_curve.h"

#include <algorithm>

namespace platform::detail {

void PathCurve::Build(std::vector<Vec3> points, PathType type, int resolution) {
    points_ = std::move(points);
    type_ = type;
    samples_.clear();
    length_ = 0;
    if (points_.size() < 2)
        return;
    // Straight segments are measured exactly by their ends.
    const int steps = type_ == PathType::Linear ? 1 : std::max(resolution, 1);
    samples_.push_back({0, 0});
    Vec3 previous = points_[0];
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        for (int j = 1; j <= steps; ++j) {
            float u = static_cast<float>(j) / static_cast<float>(steps);
            Vec3 p = Segment(i, u);
            length_ += Distance(previous, p);
            previous = p;
            // The whole part of param is the segment and the fraction its u, so 1.25 means a
            // quarter through segment 1.
            samples_.push_back({static_cast<float>(i) + u, length_});
        }
    }
}

Vec3 PathCurve::Segment(size_t i, float u) const {
    const Vec3& p1 = points_[i];
    const Vec3& p2 = points_[i + 1];
    if (type_ == PathType::Linear)
        return Lerp(p1, p2, u);
    // Uniform Catmull-Rom; the missing outer neighbours mirror the end segments.
    Vec3 p0 = i > 0 ? points_[i - 1] : p1 * 2 - p2;
    Vec3 p3 = i + 2 < points_.size() ? points_[i + 2] : p2 * 2 - p1;
    float u2 = u * u, u3 = u2 * u;
    // Gives p1 at u = 0 and p2 at u = 1. The slope at a joint is half the step between its two
    // neighbours, the same from both sides.
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * u3) *
           0.5f;
}

Vec3 PathCurve::At(float k) const {
    if (points_.empty())
        return {};
    if (points_.size() < 2 || length_ <= 0)
        return points_.front();
    float d = k * length_;
    if (d <= 0) {
        // Before the start: along the first segment's direction.
        Vec3 dir = (Segment(0, 0.01f) - points_.front()).Normalized();
        return points_.front() + dir * d;
    }
    if (d >= length_) {
        size_t last = points_.size() - 2;
        Vec3 dir = (points_.back() - Segment(last, 0.99f)).Normalized();
        return points_.back() + dir * (d - length_);
    }
    // Here 0 < d < length_, and the samples run from 0 to length_, so the search stops neither at
    // the first nor past the last, and both reads below are valid.
    auto it = std::lower_bound(samples_.begin(), samples_.end(), d,
                               [](const Sample& s, float v) { return s.distance < v; });
    const Sample& hi = *it;
    const Sample& lo = *(it - 1);
    float span = hi.distance - lo.distance;
    float f = span > 0 ? (d - lo.distance) / span : 0;
    float param = lo.param + (hi.param - lo.param) * f;
    // Rounding can bring param up to the last point's index, which starts no segment; the cap
    // gives the last segment at u = 1.
    size_t seg = std::min(static_cast<size_t>(param), points_.size() - 2);
    return Segment(seg, param - static_cast<float>(seg));
}

Vec3 PathCurve::Direction(float k) const {
    if (length_ <= 0)
        return {};
    const float step = 1e-3f;
    // Held back so that a + step stays within the path: at k = 1 the last thousandth is measured.
    float a = std::clamp(k, 0.0f, 1.0f - step);
    return (At(a + step) - At(a)).Normalized();
}

}  // namespace platform::detail
