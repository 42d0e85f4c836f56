// What the renderer draws in one frame, as plain data: meshes with their transform and
// material, the light and the environment, the camera, additive billboards and the UI's
// screen-space quads and text labels. The program reads the scene into this list
// (frame_builder.h) and hands it to the graphics backend (graphics/graphics.h), which only ever
// sees the list: the simulation never meets the GPU, and the backend never meets the engine.
#pragma once

#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vec.h"
#include "platform/render/matrix.h"

namespace platform {
enum class TextAlignment;
}

namespace platform::render {

/// The primitive meshes, each made once: a unit box (edges 1), a sphere of diameter 1, and a
/// capsule and a cylinder of diameter 1 and height 1 along +y.
enum class MeshKind { Box = 0, Sphere, Capsule, Cylinder };
inline constexpr int kMeshKinds = 4;

struct Material {
    Color color;
    /// Texture below assets/ (PNG), tinted by the colour; empty for a plain colour.
    std::string sprite;
    /// 0 lit as usual, 1 glows in its own colour (no light, no shadow on it).
    float emission = 0;
    bool castShadows = true;
};

struct DrawItem {
    MeshKind mesh = MeshKind::Box;
    Mat4 transform;
    Material material;
    /// Capsules only: half the length of the straight part, in units of the (uniform) scale, so
    /// the caps stay round however long the capsule is. 0 is a sphere.
    float stretch = 0;
};

struct CameraView {
    Vec3 position{0, 2, -6};
    Quat rotation;
    float fieldOfView = 60;
    float nearPlane = 0.3f;
    float farPlane = 1000;
};

struct Environment {
    /// Direction the light travels (from the sun toward the ground).
    Vec3 lightDirection{-0.35f, -0.8f, 0.45f};
    Color lightColor{1.0f, 0.96f, 0.88f, 1};
    float lightIntensity = 0.75f;
    /// Hemispheric ambient: light from above and from below.
    Color ambientSky{0.46f, 0.52f, 0.62f, 1};
    Color ambientGround{0.30f, 0.26f, 0.22f, 1};
    /// Sky gradient, from the horizon up.
    Color skyHorizon{0.80f, 0.90f, 0.98f, 1};
    Color skyTop{0.33f, 0.58f, 0.92f, 1};
    /// Distance fog toward the horizon colour.
    float fogStart = 25;
    float fogEnd = 110;
    /// Half the size of the square the shadow map covers around the view's focus.
    float shadowExtent = 14;
};

/// A camera-facing square, blended additively (sparks, confetti).
struct Billboard {
    Vec3 position;
    float size = 0.1f;
    Color color;
};

/// A rectangle on screen in pixels (bottom-left origin), filled with a colour or a texture's
/// part (`uv`: u0, v0, u1, v1 with v down the image), or a text label.
struct UiQuad {
    float x = 0, y = 0, width = 0, height = 0;
    Color color;
    /// Empty: plain colour; kFontAtlas: the glyph atlas; else a sprite below assets/.
    std::string texture;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    /// A label when textPixels > 0: `text` at that pixel size in `color`, laid out in the rect
    /// by the backend, whose font turns it into glyph quads in its place.
    std::string text;
    int textPixels = 0;
    TextAlignment alignment{};
};
inline const std::string kFontAtlas = "<font>";

struct FrameDrawList {
    int width = 0, height = 0;
    CameraView camera;
    Environment environment;
    std::vector<DrawItem> items;
    std::vector<Billboard> billboards;
    std::vector<UiQuad> ui;
};

}  // namespace platform::render
