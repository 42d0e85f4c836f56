// A squash or stretch for the eye only: the renderer draws the looks (ShapeRenderers) of the
// target objects and of every object below them scaled along the world's axes about a world
// point.
// Transforms, bodies and colliders stay as they are, so the simulation runs the same with or
// without it; only the frame builder reads it. A component that animates it (a squash on a
// landing) writes `scale` and `pivot` each frame.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vec.h"

namespace platform {

class LooksDeform : public Component {
  public:
    /// Factors along the world's x, y and z; (1, 1, 1) draws the looks as they are.
    Vec3 scale{1, 1, 1};
    /// The world point that stays in place (the feet on the ground, for a squash).
    Vec3 pivot{};
    /// Whose looks it deforms, each with the objects below it; this object when empty. Listed
    /// one by one because a ragdoll's bodies leave their authored parent for the scene's root.
    std::vector<Ref<SceneObject>> targets;

    /// Whether it changes nothing (the frame builder skips the looks walk then).
    bool IsRest() const { return scale.x == 1 && scale.y == 1 && scale.z == 1; }
    void Rest() { scale = {1, 1, 1}; }

    template <class V>
    void Reflect(V& v) {
        v("scale", scale);
        v("pivot", pivot);
        v("targets", targets);
    }

    bool ReceivesFrameHooks() const override { return false; }
};

}  // namespace platform
