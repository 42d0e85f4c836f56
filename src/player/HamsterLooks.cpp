/*
 * Dresses a ragdoll body in coloured spheres and capsules taken from a constant table. A caller
 * passes a body and a part name, and every row with that name becomes one ShapeRenderer on the
 * body. The shapes are placed relative to the body that carries them, so nothing here has to move
 * them afterwards. The part names must stay equal to the names in the rig's own part table, which
 * are passed in as each body is built.
 */
#include "player/HamsterLooks.h"

#include <string_view>

#include "platform/render/shape_renderer.h"

using namespace platform;

namespace {

constexpr Color kFur{0.93f, 0.60f, 0.28f, 1};
constexpr Color kFurDark{0.78f, 0.46f, 0.20f, 1};
constexpr Color kCream{1.0f, 0.92f, 0.78f, 1};
constexpr Color kPink{0.98f, 0.62f, 0.66f, 1};
constexpr Color kEye{0.07f, 0.05f, 0.05f, 1};
constexpr Color kShine{1, 1, 1, 1};

// One drawn primitive. Rows may share a part: Head has thirteen of them, while Arm_L has one.
struct LookSpec {
    const char* part;
    RenderShape shape;
    // Overlapping shapes show by depth. The inner ear reaches z = 0.005 + 0.02 / 2 = 0.015 and the
    // outer ear z = -0.02 + 0.05 / 2 = 0.005, so the pink stands 0.01 proud of the fur.
    Vec3 size, center, rotation;
    Color color;
    // 1 for the two glints in the eyes, 0 for the other rows.
    float emission;
};

// Sizes are diameters (capsules: diameter, full height); centres in the body's axes, +z the way
// the hamster faces.
// clang-format off
const LookSpec kLooks[] = {
    {"Pelvis", RenderShape::Sphere, {0.50f, 0.46f, 0.50f}, {0, 0, 0}, {}, kFur, 0},
    {"Pelvis", RenderShape::Sphere, {0.36f, 0.32f, 0.22f}, {0, 0.01f, 0.16f}, {}, kCream, 0},
    {"Pelvis", RenderShape::Sphere, {0.09f, 0.09f, 0.09f}, {0, 0.02f, -0.25f}, {}, kFurDark, 0},
    {"Spine", RenderShape::Sphere, {0.50f, 0.48f, 0.47f}, {0, 0, 0}, {}, kFur, 0},
    {"Spine", RenderShape::Sphere, {0.34f, 0.34f, 0.20f}, {0, -0.02f, 0.16f}, {}, kCream, 0},
    {"Head", RenderShape::Sphere, {0.44f, 0.39f, 0.40f}, {0, 0, 0}, {}, kFur, 0},
    {"Head", RenderShape::Sphere, {0.19f, 0.16f, 0.16f}, {-0.11f, -0.06f, 0.11f}, {}, kCream, 0},
    {"Head", RenderShape::Sphere, {0.19f, 0.16f, 0.16f}, {0.11f, -0.06f, 0.11f}, {}, kCream, 0},
    {"Head", RenderShape::Sphere, {0.14f, 0.11f, 0.12f}, {0, -0.03f, 0.17f}, {}, kCream, 0},
    {"Head", RenderShape::Sphere, {0.055f, 0.045f, 0.045f}, {0, 0.0f, 0.235f}, {}, kPink, 0},
    {"Head", RenderShape::Sphere, {0.065f, 0.075f, 0.045f}, {-0.075f, 0.05f, 0.17f}, {}, kEye, 0},
    {"Head", RenderShape::Sphere, {0.065f, 0.075f, 0.045f}, {0.075f, 0.05f, 0.17f}, {}, kEye, 0},
    {"Head", RenderShape::Sphere, {0.022f, 0.022f, 0.02f}, {-0.065f, 0.065f, 0.19f}, {}, kShine, 1},
    {"Head", RenderShape::Sphere, {0.022f, 0.022f, 0.02f}, {0.085f, 0.065f, 0.19f}, {}, kShine, 1},
    {"Head", RenderShape::Sphere, {0.13f, 0.14f, 0.05f}, {-0.13f, 0.16f, -0.02f}, {0, 0, 20}, kFur, 0},
    {"Head", RenderShape::Sphere, {0.13f, 0.14f, 0.05f}, {0.13f, 0.16f, -0.02f}, {0, 0, -20}, kFur, 0},
    {"Head", RenderShape::Sphere, {0.08f, 0.09f, 0.02f}, {-0.13f, 0.16f, 0.005f}, {0, 0, 20}, kPink, 0},
    {"Head", RenderShape::Sphere, {0.08f, 0.09f, 0.02f}, {0.13f, 0.16f, 0.005f}, {0, 0, -20}, kPink, 0},
    {"Arm_L", RenderShape::Capsule, {0.11f, 0.26f, 0.11f}, {0, 0, 0}, {}, kFur, 0},
    {"Arm_R", RenderShape::Capsule, {0.11f, 0.26f, 0.11f}, {0, 0, 0}, {}, kFur, 0},
    {"Hand_L", RenderShape::Sphere, {0.13f, 0.13f, 0.13f}, {0, 0, 0}, {}, kPink, 0},
    {"Hand_R", RenderShape::Sphere, {0.13f, 0.13f, 0.13f}, {0, 0, 0}, {}, kPink, 0},
    {"Leg_L", RenderShape::Capsule, {0.15f, 0.26f, 0.15f}, {0, 0, 0}, {}, kFur, 0},
    {"Leg_R", RenderShape::Capsule, {0.15f, 0.26f, 0.15f}, {0, 0, 0}, {}, kFur, 0},
    {"Shin_L", RenderShape::Capsule, {0.13f, 0.26f, 0.13f}, {0, 0, 0}, {}, kFur, 0},
    {"Shin_R", RenderShape::Capsule, {0.13f, 0.26f, 0.13f}, {0, 0, 0}, {}, kFur, 0},
    {"Shin_L", RenderShape::Sphere, {0.14f, 0.07f, 0.20f}, {0, -0.12f, 0.04f}, {}, kPink, 0},
    {"Shin_R", RenderShape::Sphere, {0.14f, 0.07f, 0.20f}, {0, -0.12f, 0.04f}, {}, kPink, 0},
};
// clang-format on

}  // namespace

// A name with no rows adds nothing and reports nothing, so a misspelt part simply stays undrawn.
// Call it once per body, as a second call adds a second set of renderers.
void AddHamsterLooks(SceneObject& body, const char* part) {
    for (const LookSpec& l : kLooks) {
        // Compares the characters, not the pointers: the caller's literal comes from another
        // source file and need not share an address with this one. `part` must not be null.
        if (std::string_view(l.part) != part)
            continue;
        auto* r = body.AddComponent<ShapeRenderer>();
        r->shape = l.shape;
        r->size = l.size;
        r->center = l.center;
        r->rotation = l.rotation;
        r->color = l.color;
        r->emission = l.emission;
    }
}
