/*
 * Turns control points in local space into a world-space curve addressed by arc length. Setters
 * only mark the caches dirty; each distance query calls Rebuild, which transforms the points,
 * samples the curve and sums the chords into table_. A position query then goes through Normalize,
 * Locate and SegmentPoint, which read the caches as they stand and so need Rebuild to have run
 * first.
 */
#include "platform/spline/spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/app.h"
#include "platform/core/transform.h"
#include "platform/debug/gizmos.h"

namespace platform {

namespace {
// Samples per segment for the arc-length table: enough that lengths of gentle curves are
// within a fraction of a percent, few enough that a rebuild stays cheap.
constexpr int kSamplesPerSegment = 32;

// Centripetal Catmull-Rom (alpha 1/2) between p1 and p2 by the Barry-Goldman pyramid.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    auto knot = [](float t, Vec3 a, Vec3 b) {
        // Knots lie the square root of the distance apart: 4 units give a step of 2. The floor
        // keeps coincident points from giving equal knots, which mix would divide by.
        float d = std::sqrt(Distance(a, b));
        return t + std::max(d, 1e-4f);
    };
    float t0 = 0;
    float t1 = knot(t0, p0, p1);
    float t2 = knot(t1, p1, p2);
    float t3 = knot(t2, p2, p3);
    float t = t1 + (t2 - t1) * u;
    auto mix = [](Vec3 a, Vec3 b, float ta, float tb, float tt) {
        return a * ((tb - tt) / (tb - ta)) + b * ((tt - ta) / (tb - ta));
    };
    // At u = 0, a1, a2 and b1 all come to p1, and so does the result; at u = 1 it is p2.
    // Neighbouring segments therefore meet at their shared point.
    Vec3 a1 = mix(p0, p1, t0, t1, t);
    Vec3 a2 = mix(p1, p2, t1, t2, t);
    Vec3 a3 = mix(p2, p3, t2, t3, t);
    Vec3 b1 = mix(a1, a2, t0, t2, t);
    Vec3 b2 = mix(a2, a3, t1, t3, t);
    return mix(b1, b2, t1, t2, t);
}
}  // namespace

void Spline::SetPoints(std::vector<Vec3> localPoints) {
    points_ = std::move(localPoints);
    dirty_ = true;
}
void Spline::SetPoint(int index, Vec3 localPoint) {
    if (index < 0 || index >= pointCount())
        return;
    points_[static_cast<size_t>(index)] = localPoint;
    dirty_ = true;
}
void Spline::AddPoint(Vec3 localPoint) {
    points_.push_back(localPoint);
    dirty_ = true;
}
void Spline::SetClosed(bool closed) {
    closed_ = closed;
    dirty_ = true;
}

int Spline::SegmentCount() const {
    // Counts world_, not points_, so Rebuild must have transformed the points first. Four points
    // give 3 segments when open and 4 when closed.
    int n = static_cast<int>(world_.size());
    if (n < 2)
        return 0;
    return closed_ ? n : n - 1;
}

Vec3 Spline::SegmentPoint(int segment, float u) const {
    int n = static_cast<int>(world_.size());
    auto at = [&](int i) -> Vec3 {
        // The double modulo handles negative indices too: with n = 4, -1 becomes 3 and 5 becomes
        // 1.
        if (closed_)
            return world_[static_cast<size_t>(((i % n) + n) % n)];
        // Open ends: mirror the neighbour so the curve leaves the end point straight.
        if (i < 0)
            return world_[0] * 2 - world_[1];
        if (i >= n)
            return world_[static_cast<size_t>(n - 1)] * 2 - world_[static_cast<size_t>(n - 2)];
        return world_[static_cast<size_t>(i)];
    };
    Vec3 p1 = at(segment), p2 = at(segment + 1);
    if (Distance(p1, p2) < 1e-6f)
        return p1;
    return CatmullRom(at(segment - 1), p1, p2, at(segment + 2), u);
}

void Spline::Rebuild() const {
    uint64_t version = transform().version();
    // Moving the object changes the world curve but not the points, so the transform's version is
    // checked too.
    if (!dirty_ && version == builtVersion_)
        return;
    dirty_ = false;
    builtVersion_ = version;
    const Transform& t = transform();
    world_.clear();
    for (Vec3 p : points_)
        world_.push_back(t.TransformPoint(p));
    table_.clear();
    length_ = 0;
    int segments = SegmentCount();
    if (segments == 0)
        return;
    table_.reserve(static_cast<size_t>(segments * kSamplesPerSegment + 1));
    Vec3 prev = SegmentPoint(0, 0);
    table_.push_back({0, 0, 0, prev});
    // Each segment starts at k = 1 because its k = 0 is the previous end. Three open points give 1
    // + 2 * 32 = 65 samples; DistanceAtPoint relies on this layout.
    for (int s = 0; s < segments; ++s)
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            float u = static_cast<float>(k) / kSamplesPerSegment;
            Vec3 p = SegmentPoint(s, u);
            length_ += Distance(prev, p);
            prev = p;
            table_.push_back({length_, s, u, p});
        }
}

float Spline::length() const {
    Rebuild();
    return length_;
}

float Spline::Normalize(float distance) const {
    if (!std::isfinite(distance))
        distance = 0;
    if (closed_ && length_ > 0) {
        // fmod keeps the sign, so a negative remainder moves up by one length: on a loop of 10, -3
        // becomes 7 and 23 becomes 3.
        distance = std::fmod(distance, length_);
        if (distance < 0)
            distance += length_;
        return distance;
    }
    return std::clamp(distance, 0.0f, length_);
}

void Spline::Locate(float distance, int& segment, float& u) const {
    auto it = std::lower_bound(table_.begin(), table_.end(), distance,
                               [](const Sample& s, float d) { return s.distance < d; });
    if (it == table_.begin()) {
        segment = 0;
        u = 0;
        return;
    }
    if (it == table_.end())
        it = table_.end() - 1;
    const Sample& b = *it;
    const Sample& a = *(it - 1);
    float span = b.distance - a.distance;
    float f = span > 0 ? (distance - a.distance) / span : 0;
    segment = b.segment;
    // When b is the first sample of a segment, a is the end of the one before, at u = 1. That is
    // the same place as u = 0 here, so interpolation starts from 0.
    float ua = a.segment == b.segment ? a.u : 0;
    u = ua + (b.u - ua) * f;
}

Vec3 Spline::PositionAtDistance(float distance) const {
    Rebuild();
    if (world_.empty())
        return transform().position();
    if (table_.empty())
        return world_[0];
    int segment;
    float u;
    Locate(Normalize(distance), segment, u);
    return SegmentPoint(segment, u);
}

Vec3 Spline::TangentAtDistance(float distance) const {
    Rebuild();
    if (table_.empty() || length_ <= 0)
        return transform().forward();
    // A central difference over a short stretch of the curve.
    float h = std::min(0.01f, length_ * 0.001f);
    float d = Normalize(distance);
    float lo = d - h, hi = d + h;
    // A closed spline wraps lo and hi across its seam in PositionAtDistance; an open one gets a
    // one-sided difference at its ends.
    if (!closed_) {
        lo = std::max(lo, 0.0f);
        hi = std::min(hi, length_);
    }
    Vec3 dir = PositionAtDistance(hi) - PositionAtDistance(lo);
    return dir.LengthSquared() > 1e-14f ? dir.Normalized() : transform().forward();
}

float Spline::DistanceAtPoint(int index) const {
    Rebuild();
    if (index <= 0 || table_.empty())
        return 0;
    int segments = SegmentCount();
    if (index >= segments)
        return length_;
    // Segment i - 1 ends at point i, in sample i * k.
    return table_[static_cast<size_t>(index * kSamplesPerSegment)].distance;
}

float Spline::ClosestDistance(Vec3 worldPoint) const {
    Rebuild();
    if (table_.empty())
        return 0;
    float best = 0, bestSq = std::numeric_limits<float>::infinity();
    // Only stored samples are compared, so the answer is as fine as their spacing; among equally
    // near ones the earliest wins.
    for (const Sample& s : table_) {
        float dsq = (s.position - worldPoint).LengthSquared();
        if (dsq < bestSq) {
            bestSq = dsq;
            best = s.distance;
        }
    }
    return best;
}

bool Spline::ReceivesFrameHooks() const {
    return App::IsEditor();
}

void Spline::OnDrawGizmos() {
    Rebuild();
    Gizmos::SetColor(Color::Yellow());
    for (size_t i = 1; i < table_.size(); ++i)
        Gizmos::DrawLine(table_[i - 1].position, table_[i].position);
    for (Vec3 p : world_)
        Gizmos::DrawWireSphere(p, 0.15f);
}

}  // namespace platform
