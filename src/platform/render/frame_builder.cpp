/*
 * Builds one frame's draw list from the live scene, in two passes that fill separate vectors of
 * the same list. In the 3D pass each look's matrix starts from its transform, is moved to the
 * interpolated pose of the body it hangs on, is then scaled by the nearest active deform, and ends
 * as a mesh, matrix and material in AddShape. The UI pass walks the event system's list in order
 * and may push several quads per control, so push order decides what covers what. Both passes
 * append without clearing, so they expect a fresh list.
 */
#include "platform/render/frame_builder.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/camera/camera.h"
#include "platform/core/transform.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/interpolation.h"
#include "platform/render/looks_deform.h"
#include "platform/render/shape_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace platform::render {

namespace {

MeshKind MeshOf(RenderShape s) {
    switch (s) {
        case RenderShape::Sphere:
            return MeshKind::Sphere;
        case RenderShape::Capsule:
            return MeshKind::Capsule;
        case RenderShape::Cylinder:
            return MeshKind::Cylinder;
        case RenderShape::Box:
            break;
    }
    // Box shares this return with values outside the enum, so an unknown shape draws as a box.
    return MeshKind::Box;
}

/// With no camera in the scene: a view from behind and above the focus.
CameraView DefaultView(Vec3 focus) {
    CameraView v;
    // For the default focus (0, 1, 0) the eye sits at (3.5, 4, -6.5) and looks at (0, 1.3, 2), a
    // little above and beyond the focus.
    v.position = focus + Vec3{3.5f, 3.0f, -6.5f};
    v.rotation = Quat::LookRotation(focus + Vec3{0, 0.3f, 2.0f} - v.position);
    return v;
}

void AddShape(const ShapeRenderer& r, const Mat4& objectWorld, FrameDrawList& frame) {
    DrawItem item;
    item.mesh = MeshOf(r.shape);
    Vec3 size = r.size;
    if (r.shape == RenderShape::Capsule) {
        // The diameter comes from x alone and z is ignored. A size of (0.5, 2) gives d = 0.5 and
        // stretch = 1.5 * 0.5 / 0.5 = 1.5, so the straight part is 2 * 1.5 * 0.5 = 1.5 long and
        // the caps bring the height back to 2. The floor on d prevents a division by zero, and a
        // height below d gives a plain sphere.
        float d = std::max(size.x, 1e-4f);
        item.stretch = std::max(0.0f, (size.y - d) * 0.5f / d);
        size = {d, d, d};
    }
    // The shape's own centre, rotation and size apply first, in the object's frame, and the
    // object's world matrix after them.
    item.transform = objectWorld * Mat4::TRS(r.center, Quat::Euler(r.rotation), size);
    item.material.color = r.color;
    item.material.sprite = r.sprite;
    item.material.emission = r.emission;
    item.material.castShadows = r.castShadows;
    frame.items.push_back(std::move(item));
}

/// The deform's scale along the world's axes about its pivot, as a matrix applied after the
/// look's own world matrix.
Mat4 DeformMatrix(const LooksDeform& d) {
    // Reads right to left: move the pivot to the origin, scale, move back. With the pivot at y = 1
    // and a y scale of 0.5, a point at y = 3 goes to 2, then 1, then 2, while the pivot itself
    // stays put.
    return Mat4::TRS(d.pivot, Quat::Identity(), {1, 1, 1}) *
           Mat4::TRS({}, Quat::Identity(), d.scale) *
           Mat4::TRS(-d.pivot, Quat::Identity(), {1, 1, 1});
}

}  // namespace

void BuildScene(Engine& engine, FrameDrawList& frame, std::optional<Vec3> focus) {
    if (Camera* cam = Camera::main()) {
        const Transform& t = cam->transform();
        frame.camera.position = t.position();
        frame.camera.rotation = t.rotation();
        frame.camera.fieldOfView = cam->fieldOfView;
        // Keeps the depth range from being empty or starting at zero: near 0 and far 0 become 0.01
        // and 0.11.
        frame.camera.nearPlane = std::max(0.01f, cam->nearClipPlane);
        frame.camera.farPlane = std::max(frame.camera.nearPlane + 0.1f, cam->farClipPlane);
    } else {
        frame.camera = DefaultView(focus.value_or(Vec3{0, 1, 0}));
    }
    if (auto* env = engine.FindObjectOfType<RenderEnvironment>())
        frame.environment = env->settings;
    // A direction shorter than 1e-4 cannot be normalised, so the light falls straight down
    // instead. This also covers a zero vector set in the scene's environment.
    if (frame.environment.lightDirection.LengthSquared() < 1e-8f)
        frame.environment.lightDirection = {0, -1, 0};

    auto* interp = engine.GetSystem<Interpolation>();
    // Looks are walked up for a deform only while one is away from rest (a landing's squash).
    std::unordered_map<const SceneObject*, const LooksDeform*> deformed;
    for (LooksDeform* d : engine.FindObjectsOfType<LooksDeform>()) {
        if (!d->enabled() || d->IsRest())
            continue;
        // A deform without targets acts on its own object. Since emplace keeps an existing entry,
        // an object named by two deforms follows the one found first.
        if (d->targets.empty())
            deformed.emplace(&d->sceneObject(), d);
        for (const auto& t : d->targets)
            if (const SceneObject* o = t.get())
                deformed.emplace(o, d);
    }
    for (ShapeRenderer* r : engine.FindObjectsOfType<ShapeRenderer>()) {
        if (!r->enabled())
            continue;
        const Transform& t = r->transform();
        Mat4 world = Mat4::TRS(t.position(), t.rotation(), t.lossyScale());
        Rigidbody* body = r->sceneObject().GetComponentInParent<Rigidbody>();
        // Without an interpolation system, or for a look with no body at or above it, the
        // transform's own pose stands.
        if (interp && body) {
            interp->Track(*body);
            Vec3 p;
            Quat q;
            interp->Pose(*body, p, q);
            const Transform& bt = body->transform();
            if (&bt == &t) {
                world = Mat4::TRS(p, q, t.lossyScale());
            } else {
                // A look below the body keeps its offset: the inverse takes it into the body's
                // frame, and the interpolated pose puts it back in the world. With the body at x =
                // 10 but shown at 9.5, a look at 11 is drawn at 10.5. Unit scale is used on both
                // sides because the look's matrix already holds its full scale.
                Mat4 now = Mat4::TRS(bt.position(), bt.rotation(), {1, 1, 1});
                world = Mat4::TRS(p, q, {1, 1, 1}) * now.Inverse() * world;
            }
        }
        if (!deformed.empty())
            for (const Transform* up = &t; up; up = up->parent())
                if (auto it = deformed.find(&up->sceneObject()); it != deformed.end()) {
                    // Multiplying on the left scales along the world's axes after interpolation.
                    // The walk stops at the first match, so the nearest deform wins and nested
                    // ones do not add up.
                    world = DeformMatrix(*it->second) * world;
                    break;
                }
        AddShape(*r, world, frame);
    }
    for (ParticleEffect* fx : engine.FindObjectsOfType<ParticleEffect>())
        for (const Particle& p : fx->particles())
            frame.billboards.push_back({p.position, p.size, p.color});
}

Color TintFor(Color c, int state) {
    switch (static_cast<Selectable::State>(state)) {
        case Selectable::State::Pressed:
            return {c.r * 0.72f, c.g * 0.72f, c.b * 0.72f, c.a};
        case Selectable::State::Disabled:
            return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a * 0.5f};
        case Selectable::State::Normal:
            break;
    }
    return c;
}

void BuildUi(Engine& engine, FrameDrawList& frame) {
    EventSystem* es = engine.FindState<EventSystem>();
    if (!es)
        return;
    for (const UiDrawItem& item : es->DrawList()) {
        Graphic* g = item.graphic;
        const Rect& r = item.screenRect;
        Color color = g->color();
        SceneObject& o = g->sceneObject();
        auto* control = o.GetComponent<Selectable>();
        if (control)
            color = TintFor(color, static_cast<int>(control->state()));
        // Skipping here also drops a slider's fill and handle or a toggle's check, which are
        // pushed further down.
        if (color.a <= 0.001f)
            continue;
        if (auto* text = dynamic_cast<Text*>(g)) {
            float scale = item.canvas ? item.canvas->ScaleFactor() : 1.0f;
            if (text->text().empty())
                continue;
            UiQuad label{r.x, r.y, r.width, r.height, color};
            label.text = text->text();
            // The canvas scale applies before rounding, so size 14 at scale 1.5 gives 21 pixels.
            // The minimum of 1 matters because a quad with textPixels 0 is not a label.
            label.textPixels = std::max(1, static_cast<int>(std::lround(text->fontSize() * scale)));
            label.alignment = text->alignment();
            frame.ui.push_back(std::move(label));
            continue;
        }
        UiQuad q{r.x, r.y, r.width, r.height, color};
        if (auto* image = dynamic_cast<Image*>(g))
            q.texture = image->sprite();
        frame.ui.push_back(q);
        // The cast of a null control gives null, so graphics without a control fall through both
        // branches.
        if (auto* slider = dynamic_cast<Slider*>(control)) {
            // The filled part of the track and a round-cornered handle at the value.
            float t = slider->normalizedValue();
            bool vertical = slider->direction() == SliderDirection::BottomToTop ||
                            slider->direction() == SliderDirection::TopToBottom;
            bool reversed = slider->direction() == SliderDirection::RightToLeft ||
                            slider->direction() == SliderDirection::TopToBottom;
            Color fill =
                TintFor({0.98f, 0.74f, 0.25f, color.a}, static_cast<int>(control->state()));
            UiQuad f{r.x, r.y, r.width, r.height, fill};
            UiQuad h{0, 0, 0, 0, TintFor({1, 1, 1, color.a}, static_cast<int>(control->state()))};
            if (vertical) {
                f.height = r.height * t;
                if (reversed)
                    f.y = r.y + r.height - f.height;
                float hy = reversed ? r.y + r.height * (1 - t) : r.y + r.height * t;
                h = {r.x - r.width * 0.25f, hy - r.width * 0.75f, r.width * 1.5f, r.width * 1.5f,
                     h.color};
            } else {
                // For a track at x = 100, 200 wide and 20 high, a value of 0.25 fills 50 pixels
                // and centres a 30 pixel square handle on x = 150. Reversed, the fill starts at
                // 250 and the handle centres there. The vertical case does the same with the axes
                // swapped.
                f.width = r.width * t;
                if (reversed)
                    f.x = r.x + r.width - f.width;
                float hx = reversed ? r.x + r.width * (1 - t) : r.x + r.width * t;
                h = {hx - r.height * 0.75f, r.y - r.height * 0.25f, r.height * 1.5f,
                     r.height * 1.5f, h.color};
            }
            // The fill goes in before the handle so that the handle covers its end.
            frame.ui.push_back(f);
            frame.ui.push_back(h);
        } else if (auto* toggle = dynamic_cast<Toggle*>(control); toggle && toggle->isOn()) {
            // The margin is 22% of the shorter side: a 40 by 40 box gets 8.8 pixels all round and
            // a check 22.4 wide.
            float m = std::min(r.width, r.height) * 0.22f;
            frame.ui.push_back(
                {r.x + m, r.y + m, r.width - 2 * m, r.height - 2 * m,
                 TintFor({0.2f, 0.75f, 0.35f, color.a}, static_cast<int>(control->state()))});
        }
    }
}

FrameDrawList BuildFrame(Engine& engine, int width, int height, std::optional<Vec3> focus) {
    FrameDrawList frame;
    frame.width = width;
    frame.height = height;
    BuildScene(engine, frame, focus);
    BuildUi(engine, frame);
    return frame;
}

}  // namespace platform::render
