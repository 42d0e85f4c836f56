// Editor-only debug drawing: components add wire and solid spheres and lines in their
// OnDrawGizmos hook (called once a frame in `--editor` runs only); the renderer draws the
// frame's list. In other runs every call is a no-op and nothing is kept.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/math/color.h"
#include "platform/math/vec.h"

namespace platform {

struct GizmoShape {
    enum class Kind { WireSphere, SolidSphere, Line };
    Kind kind;
    Vec3 a;  // centre, or line start
    Vec3 b;  // line end
    float radius = 0;
    Color color;
};

class Gizmos {
  public:
    /// Colour of the shapes added after this call.
    static void SetColor(Color c);
    static Color color();
    static void DrawWireSphere(Vec3 center, float radius);
    static void DrawSphere(Vec3 center, float radius);
    static void DrawLine(Vec3 from, Vec3 to);
    /// This frame's shapes (empty outside the editor).
    static const std::vector<GizmoShape>& Shapes();
};

/// One engine's debug drawing. In the frame, after the cameras: a new list, then (editor runs
/// only) every running component's OnDrawGizmos.
class GizmoSystem : public EngineSystem {
  public:
    void DrawFrame(Engine& engine);
    Color color;
    std::vector<GizmoShape> shapes;
};

}  // namespace platform
