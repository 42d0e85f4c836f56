// The authored look of an object: one primitive (box, sphere, capsule, cylinder) of a size and
// colour, optionally textured with a sprite, placed in the object's own axes. An object may
// carry several (a hamster's head with its ears and eyes); objects without one draw nothing.
// Plain data: the renderer reads it, the simulation never does.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vec.h"
#include "platform/render/draw_list.h"

namespace platform {

enum class RenderShape { Box = 0, Sphere = 1, Capsule = 2, Cylinder = 3 };

class ShapeRenderer : public Component {
  public:
    RenderShape shape = RenderShape::Box;
    /// World units in the object's axes, before its scale: a box's edges; a sphere's diameters
    /// (unequal ones make an ellipsoid); a capsule's diameter (x) and full height (y) along its
    /// y axis; a cylinder's diameters (x, z) and height (y).
    Vec3 size{1, 1, 1};
    /// Offset from the object's origin and turn (Euler degrees), in the object's axes.
    Vec3 center{};
    Vec3 rotation{};
    Color color{0.8f, 0.8f, 0.8f, 1};
    /// PNG below assets/ drawn over the shape, tinted by the colour; empty for none.
    std::string sprite;
    /// 0 lit as usual, 1 glows in its own colour.
    float emission = 0;
    bool castShadows = true;

    template <class V>
    void Reflect(V& v) {
        v("shape", shape);
        v("size", size);
        v("center", center);
        v("rotation", rotation);
        v("color", color);
        v("sprite", sprite);
        v("emission", emission);
        v("castShadows", castShadows);
    }

    bool ReceivesFrameHooks() const override { return false; }
};

/// The scene's light and sky, when a scene sets them; the renderer's defaults otherwise.
class RenderEnvironment : public Component {
  public:
    /// Starts from the renderer's defaults; a scene sets the fields it wants different.
    render::Environment settings;

    template <class V>
    void Reflect(V& v) {
        v("lightDirection", settings.lightDirection);
        v("lightColor", settings.lightColor);
        v("lightIntensity", settings.lightIntensity);
        v("ambientSky", settings.ambientSky);
        v("ambientGround", settings.ambientGround);
        v("skyHorizon", settings.skyHorizon);
        v("skyTop", settings.skyTop);
        v("fogStart", settings.fogStart);
        v("fogEnd", settings.fogEnd);
    }

    bool ReceivesFrameHooks() const override { return false; }
};

}  // namespace platform
