// A spline: a smooth curve through points given in its object's local space (centripetal
// Catmull-Rom, which never overshoots into loops or cusps), open or closed, measured by arc
// length so that positions are asked for by distance along it in world units. Followers
// (spline_follower.h) move objects along it.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/math/vec.h"

namespace platform {

class Spline : public Component {
  public:
    template <class V>
    void Reflect(V& v) {
        v("points", points_);
        v("closed", closed_);
        dirty_ = true;  // the loader may just have written the points
    }

    const std::vector<Vec3>& points() const { return points_; }
    int pointCount() const { return static_cast<int>(points_.size()); }
    void SetPoints(std::vector<Vec3> localPoints);
    void SetPoint(int index, Vec3 localPoint);
    void AddPoint(Vec3 localPoint);
    /// A closed spline runs from the last point back to the first.
    bool closed() const { return closed_; }
    void SetClosed(bool closed);

    /// Length in world units (0 with fewer than two points).
    float length() const;
    /// The world point at `distance` along the spline: clamped to [0, length] when open,
    /// wrapped around when closed. With one point, that point; with none, the object's
    /// position.
    Vec3 PositionAtDistance(float distance) const;
    /// The unit world direction of travel (toward larger distances) at `distance`; the
    /// object's forward when the spline has no length.
    Vec3 TangentAtDistance(float distance) const;
    /// The distance at which the curve passes through point `index`.
    float DistanceAtPoint(int index) const;
    /// The distance of the curve point nearest to `worldPoint` (to start a follower where an
    /// object stands).
    float ClosestDistance(Vec3 worldPoint) const;

    /// Only editor runs draw the curve; elsewhere a spline needs no hooks at all.
    bool ReceivesFrameHooks() const override;
    void OnDrawGizmos() override;

  private:
    struct Sample {
        float distance;
        int segment;
        float u;
        Vec3 position;
    };
    void Rebuild() const;
    int SegmentCount() const;
    Vec3 SegmentPoint(int segment, float u) const;
    /// Segment and parameter at `distance` (already brought into range).
    void Locate(float distance, int& segment, float& u) const;
    float Normalize(float distance) const;

    std::vector<Vec3> points_;
    bool closed_ = false;

    // World-space arc-length table, rebuilt when the points or the transform change.
    mutable bool dirty_ = true;
    mutable uint64_t builtVersion_ = 0;
    mutable std::vector<Vec3> world_;
    mutable std::vector<Sample> table_;
    mutable float length_ = 0;
};

}  // namespace platform
