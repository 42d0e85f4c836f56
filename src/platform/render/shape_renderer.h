// The authored look of an object: one primitive (box, sphere, capsule, cylinder) of a size and
// colour, optionally textured with a sprite, placed in the object's own axes. An object may
// carry several (a hamster's head with its ears and eyes); objects without one draw nothing.
// Plain data: the renderer reads it, the simulation never does.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vec.h"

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
    /// Direction the sunlight travels, in world axes.
    Vec3 lightDirection{-0.35f, -0.8f, 0.45f};
    Color lightColor{1.0f, 0.96f, 0.88f, 1};
    float lightIntensity = 0.75f;
    Color ambientSky{0.46f, 0.52f, 0.62f, 1};
    Color ambientGround{0.30f, 0.26f, 0.22f, 1};
    Color skyHorizon{0.80f, 0.90f, 0.98f, 1};
    Color skyTop{0.33f, 0.58f, 0.92f, 1};
    float fogStart = 25;
    float fogEnd = 110;

    template <class V>
    void Reflect(V& v) {
        v("lightDirection", lightDirection);
        v("lightColor", lightColor);
        v("lightIntensity", lightIntensity);
        v("ambientSky", ambientSky);
        v("ambientGround", ambientGround);
        v("skyHorizon", skyHorizon);
        v("skyTop", skyTop);
        v("fogStart", fogStart);
        v("fogEnd", fogEnd);
    }

    bool ReceivesFrameHooks() const override { return false; }
};

}  // namespace platform
