// Which draw items a view can show: the six planes of a projection's clip volume, and each
// primitive mesh's bounding sphere. The renderer leaves out of a pass what lies wholly outside
// that pass's volume, which a GPU would clip away after shading its vertices anyway; a software
// rasteriser (a browser without a GPU) spends most of a frame on such vertices.
#pragma once

#include <array>

#include "platform/math/vec.h"
#include "platform/render/draw_list.h"
#include "platform/render/matrix.h"

namespace platform::render {

/// The clip volume of a view-projection (perspective or orthographic), as six planes facing in.
class Frustum {
  public:
    explicit Frustum(const Mat4& viewProj);
    /// False only when the whole sphere lies outside one of the planes (so nothing of it can
    /// reach the screen); true for spheres across an edge.
    bool Touches(Vec3 centre, float radius) const;

  private:
    std::array<std::array<float, 4>, 6> planes_{};  // normal (unit) and offset
};

/// The centre and radius of a sphere around everything the item's mesh covers in the world
/// (the model's translation, and the mesh's own reach scaled by the model's columns).
void BoundingSphere(const DrawItem& item, Vec3& centre, float& radius);

}  // namespace platform::render
