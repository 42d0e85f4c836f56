/*
 * Collects debug shapes in the current engine's list, stamping each with the colour set at that
 * moment. DrawFrame empties the list and then lets the running components fill it again, so the
 * shapes stay readable until the next frame's pass.
 */
#include "platform/debug/gizmos.h"

#include "platform/core/app.h"

namespace platform {

namespace {
GizmoSystem& S() {
    return Engine::Current().System<GizmoSystem>();
}
void Add(GizmoShape shape) {
    if (!App::IsEditor())
        return;
    shape.color = S().color;
    S().shapes.push_back(shape);
}
}  // namespace

void Gizmos::SetColor(Color c) {
    S().color = c;
}
Color Gizmos::color() {
    return S().color;
}
void Gizmos::DrawWireSphere(Vec3 c, float r) {
    Add({GizmoShape::Kind::WireSphere, c, {}, r, {}});
}
void Gizmos::DrawSphere(Vec3 c, float r) {
    Add({GizmoShape::Kind::SolidSphere, c, {}, r, {}});
}
void Gizmos::DrawLine(Vec3 from, Vec3 to) {
    Add({GizmoShape::Kind::Line, from, to, 0, {}});
}
const std::vector<GizmoShape>& Gizmos::Shapes() {
    return S().shapes;
}

void GizmoSystem::DrawFrame(Engine& engine) {
    // Clearing comes before the hooks, so a shape added earlier in the frame is dropped here; the
    // colour reset keeps one frame's last SetColor out of the next.
    shapes.clear();
    color = Color{};
    if (App::IsEditor())
        engine.ForRunningComponents([](Component& c) { c.OnDrawGizmos(); });
}

}  // namespace platform
