/*
 * Averages the positions of the active ragdoll parts and passes that point, or none, to the frame
 * builder along with the surface's size.
 */
#include "app/frame_view.h"

#include "platform/core/transform.h"
#include "platform/render/frame_builder.h"
#include "player/TagsHolder.h"

namespace app {

std::optional<platform::Vec3> HamsterFocus(platform::Engine& engine) {
    platform::Vec3 sum{};
    int n = 0;
    for (platform::SceneObject* o : engine.AllObjects())
        if (o->activeInHierarchy() && o->CompareTag(TagsHolder::RAGDOLL)) {
            sum += o->transform().position();
            ++n;
        }
    // Leaving here avoids dividing by zero; otherwise parts at x = 1 and x = 3 give a focus at x =
    // 2.
    if (n == 0)
        return std::nullopt;
    return sum / static_cast<float>(n);
}

void DrawScene(platform::Engine& engine, platform::graphics::Surface& surface) {
    surface.Draw(platform::render::BuildFrame(engine, surface.width(), surface.height(),
                                              HamsterFocus(engine)));
}

}  // namespace app
