// File names of the renderer's authored components, and the render interpolation of every
// engine (made with the engine, so its step hook runs before the physics world's).
#include "platform/assets/component_registration.h"
#include "platform/render/interpolation.h"
#include "platform/render/shape_renderer.h"

NUTRUN_COMPONENT_NAMED(platform::ShapeRenderer, "ShapeRenderer");
NUTRUN_COMPONENT_NAMED(platform::RenderEnvironment, "RenderEnvironment");

namespace {
[[maybe_unused]] const bool installed = [] {
    platform::Engine::AddSetupHook(
        [](platform::Engine& engine) { engine.System<platform::render::Interpolation>(); });
    return true;
}();
}  // namespace
