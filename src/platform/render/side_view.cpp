/*
 * Paints colliders into a texture on the CPU. `RenderSideView` turns each active sphere, capsule
 * or box into a `Shape2` in pixel units, sorts the shapes and has `Canvas2` fill them over a sky
 * and a grid. Filling rests on a signed distance per pixel, which decides between border, interior
 * and nothing. Boxes go through `ConvexHull` first, whose winding the distance test depends on.
 */
#include "platform/render/side_view.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math/color.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace platform {

namespace {

struct Pixel2 {
    float x, y;
};

/// One shape to fill, in screen space, with its depth for painter's order.
struct Shape2 {
    enum class Kind { Disc, Stadium, Hull } kind;
    Pixel2 a{}, b{};  // disc centre / stadium ends
    // In pixels, with zoom and object scale already applied; hulls leave it at 0.
    float radius = 0;
    std::vector<Pixel2> hull;
    Color color;
    bool outlineOnly = false;
    float depth = 0;
};

class Canvas2 {
  public:
    Canvas2(const SideViewOptions& o) : o_(o), tex_(o.width, o.height) {}
    Texture2D& texture() { return tex_; }

    // World z runs to the right and world y up, while image rows count downwards, hence the
    // subtraction for y. At 960 x 540, 48 pixels per unit and focus 0, the point y = 1, z = 2
    // lands on (576, 222).
    Pixel2 Project(Vec3 p, Vec3 focus) const {
        return {(p.z - focus.z) * o_.pixelsPerUnit + o_.width * 0.5f,
                o_.height * 0.5f - (p.y - focus.y) * o_.pixelsPerUnit};
    }

    // Mixes the colour in by its alpha and drops pixels outside the image, so callers such as
    // `Grid` need not clip. A channel at 100 under white with alpha 0.15 becomes 123, the fraction
    // being cut off. The stored alpha is set to opaque whatever the colour's own alpha.
    void Blend(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= tex_.width || y >= tex_.height)
            return;
        uint8_t* p = &tex_.pixels[(static_cast<size_t>(y) * tex_.width + x) * 4];
        for (int i = 0; i < 3; ++i) {
            float src = (i == 0 ? c.r : i == 1 ? c.g : c.b) * 255.0f;
            p[i] = static_cast<uint8_t>(std::clamp(p[i] + (src - p[i]) * c.a, 0.0f, 255.0f));
        }
        p[3] = 255;
    }

    void Background() {
        for (int y = 0; y < tex_.height; ++y) {
            // The lower bound of 1 avoids dividing by zero in an image one row high.
            float t = static_cast<float>(y) / static_cast<float>(std::max(1, tex_.height - 1));
            Color sky{0.55f + 0.35f * t, 0.75f + 0.2f * t, 0.95f, 1};
            for (int x = 0; x < tex_.width; ++x)
                Blend(x, y, sky);
        }
    }

    /// Faint lines every world unit and stronger ones every five, so distances read off.
    void Grid(Vec3 focus) {
        float ppu = o_.pixelsPerUnit;
        // Lines this close would cover the picture. The test also comes before the divisions by
        // the zoom, so a zoom of 0 never reaches them.
        if (ppu < 4)
            return;
        float left = focus.z - o_.width * 0.5f / ppu, bottom = focus.y - o_.height * 0.5f / ppu;
        // Starts at the whole unit at or before the left edge and runs a little past the right
        // one; `Blend` discards the lines that fall outside.
        for (int k = static_cast<int>(std::floor(left)); k <= left + o_.width / ppu + 1; ++k) {
            int x = static_cast<int>(std::lround(Project({0, 0, static_cast<float>(k)}, focus).x));
            Color c{1, 1, 1, k % 5 == 0 ? 0.35f : 0.15f};
            for (int y = 0; y < tex_.height; ++y)
                Blend(x, y, c);
        }
        for (int k = static_cast<int>(std::floor(bottom)); k <= bottom + o_.height / ppu + 1; ++k) {
            int y = static_cast<int>(std::lround(Project({0, static_cast<float>(k), 0}, focus).y));
            Color c{1, 1, 1, k % 5 == 0 ? 0.35f : 0.15f};
            for (int x = 0; x < tex_.width; ++x)
                Blend(x, y, c);
        }
    }

    void Fill(const Shape2& s) {
        float minX, maxX, minY, maxY;
        Bounds(s, minX, maxX, minY, maxY);
        // One pixel of margin leaves room for the border, and clamping to the image means a shape
        // wholly outside it loops over nothing.
        int x0 = std::max(0, static_cast<int>(std::floor(minX)) - 1);
        int x1 = std::min(tex_.width - 1, static_cast<int>(std::ceil(maxX)) + 1);
        int y0 = std::max(0, static_cast<int>(std::floor(minY)) - 1);
        int y1 = std::min(tex_.height - 1, static_cast<int>(std::ceil(maxY)) + 1);
        Color edge{s.color.r * 0.45f, s.color.g * 0.45f, s.color.b * 0.45f, 1};
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Signed distance to the shape's border: negative inside.
                float d = Distance(s, {x + 0.5f, y + 0.5f});
                // The border band reaches from 0.5 pixels outside to 1.2 inside. For a disc of
                // radius 10, a pixel centre 9 from the middle has d = -1 and gets the border
                // colour; one at 8 has d = -2 and gets the interior.
                if (d > 0.5f)
                    continue;
                if (d > -1.2f)
                    Blend(x, y,
                          s.outlineOnly ? Color{s.color.r, s.color.g, s.color.b, 0.8f} : edge);
                else if (!s.outlineOnly)
                    Blend(x, y, s.color);
                else
                    Blend(x, y, Color{s.color.r, s.color.g, s.color.b, 0.12f});
            }
    }

  private:
    static void Bounds(const Shape2& s, float& minX, float& maxX, float& minY, float& maxY) {
        if (s.kind == Shape2::Kind::Hull) {
            minX = minY = 1e9f;
            maxX = maxY = -1e9f;
            for (auto p : s.hull) {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
            return;
        }
        minX = std::min(s.a.x, s.b.x) - s.radius;
        maxX = std::max(s.a.x, s.b.x) + s.radius;
        minY = std::min(s.a.y, s.b.y) - s.radius;
        maxY = std::max(s.a.y, s.b.y) + s.radius;
    }

    // Projects p onto the line and clamps to the ends, which gives stadiums their round caps. For
    // a = (0, 0), b = (10, 0) and p = (13, 4), t is clamped to 1 and the distance is 5. When both
    // ends coincide, t stays 0 and the result is the distance to a, which is how discs are
    // measured.
    static float SegmentDistance(Pixel2 p, Pixel2 a, Pixel2 b) {
        float dx = b.x - a.x, dy = b.y - a.y;
        float len2 = dx * dx + dy * dy;
        float t =
            len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0;
        float ex = a.x + dx * t - p.x, ey = a.y + dy * t - p.y;
        return std::sqrt(ex * ex + ey * ey);
    }

    static float Distance(const Shape2& s, Pixel2 p) {
        if (s.kind != Shape2::Kind::Hull)
            return SegmentDistance(p, s.a, s.kind == Shape2::Kind::Disc ? s.a : s.b) - s.radius;
        // Convex hull in counter-clockwise order: inside when left of every edge.
        float inside = -1e9f, outside = 1e9f;
        bool in = true;
        for (size_t i = 0; i < s.hull.size(); ++i) {
            Pixel2 a = s.hull[i], b = s.hull[(i + 1) % s.hull.size()];
            float ex = b.x - a.x, ey = b.y - a.y;
            float len = std::sqrt(ex * ex + ey * ey);
            if (len <= 0)
                continue;
            // The hull winds so that inside points lie left of each edge: side < 0 there.
            float side = (ey * (p.x - a.x) - ex * (p.y - a.y)) / len;
            // Inside, the nearest edge is the one with the largest (least negative) side value.
            // Outside, that value falls short past a corner: beyond (10, 10) of a square, (13, 14)
            // has a largest side of 4 but lies 5 away, so the segment distance is used there.
            inside = std::max(inside, side);
            if (side > 0)
                in = false;
            outside = std::min(outside, SegmentDistance(p, a, b));
        }
        return in ? inside : outside;
    }

    SideViewOptions o_;
    Texture2D tex_;
};

// Sweeps the sorted points left to right for one chain and back for the other, dropping the last
// kept point whenever the turn is not strictly left. That also removes duplicates and points along
// an edge: (5, 0) goes once (10, 0) follows (0, 0). Needs at least one point, since the return
// sweep starts from the size minus 1.
std::vector<Pixel2> ConvexHull(std::vector<Pixel2> pts) {
    std::sort(pts.begin(), pts.end(),
              [](Pixel2 a, Pixel2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](Pixel2 o, Pixel2 a, Pixel2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Pixel2> h(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0)
            --k;
        h[k++] = pts[i];
    }
    // The rightmost point already ends the first chain, so the sweep begins one before it, and `t`
    // keeps that end point from being popped.
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i]) <= 0)
            --k;
        h[k++] = pts[i];
    }
    // The return sweep ends on the starting point again, so the repeated entry is cut off.
    h.resize(k > 1 ? k - 1 : k);
    return h;
}

// The first match wins, so the order matters: a trigger tagged as an obstacle is red, not green,
// and a kinematic ragdoll part keeps the ragdoll colour. The body may be null, which leaves the
// final grey.
Color ColorOf(const Collider& c) {
    const SceneObject& o = c.sceneObject();
    Rigidbody* body = c.attachedRigidbody();
    if (o.CompareTag("Obstacle"))
        return {0.85f, 0.2f, 0.2f, 1};
    if (o.CompareTag("Ragdoll") || (body && body->sceneObject().CompareTag("Ragdoll")))
        return {0.93f, 0.62f, 0.3f, 1};
    if (c.isTrigger())
        return {0.2f, 0.8f, 0.35f, 1};
    if (body && body->isKinematic())
        return {0.25f, 0.55f, 0.9f, 1};
    if (body)
        return {0.55f, 0.4f, 0.85f, 1};
    return {0.45f, 0.47f, 0.5f, 1};
}

// Absolute values let a mirrored (negative) scale count by its size.
float MaxAbs(Vec3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

}  // namespace

Texture2D RenderSideView(Engine& engine, const SideViewOptions& options) {
    std::vector<Collider*> colliders = engine.FindObjectsOfType<Collider>();
    Vec3 focus = options.focus;
    Canvas2 canvas(options);
    std::vector<Shape2> shapes;
    for (Collider* c : colliders) {
        if (!c->isActiveAndEnabled())
            continue;
        const Transform& t = c->transform();
        Vec3 scale = t.lossyScale();
        Shape2 s;
        s.color = ColorOf(*c);
        s.outlineOnly = c->isTrigger();
        // Only the centre's x counts for the order, not the extent of the shape.
        s.depth = t.TransformPoint(c->center()).x;
        if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
            s.kind = Shape2::Kind::Disc;
            s.a = canvas.Project(t.TransformPoint(c->center()), focus);
            // A sphere stays round under uneven scale by taking the largest factor: radius 0.5
            // with scale (1, -3, 2) is 1.5 units, or 72 pixels at zoom 48.
            s.radius = sphere->radius() * MaxAbs(scale) * options.pixelsPerUnit;
        } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) {
            Vec3 axis{};
            int d = capsule->direction();
            (d == 0 ? axis.x : d == 1 ? axis.y : axis.z) = 1;
            float axisScale = std::fabs(d == 0 ? scale.x : d == 1 ? scale.y : scale.z);
            // The larger of the two scales across the axis widens the capsule; the scale along the
            // axis is replaced by 0 so that it cannot win.
            float radius = capsule->radius() * std::max({d == 0 ? 0 : std::fabs(scale.x),
                                                         d == 1 ? 0 : std::fabs(scale.y),
                                                         d == 2 ? 0 : std::fabs(scale.z)});
            // The height includes both caps, so this is the distance from the centre to each cap's
            // centre: height 2 and radius 0.5 at scale 1 give 0.5. A capsule too short for its
            // caps gets 0 and is drawn as a disc.
            float half = std::max(0.0f, capsule->height() * axisScale * 0.5f - radius);
            Vec3 centre = t.TransformPoint(c->center());
            Vec3 dir = t.TransformDirection(axis).Normalized();
            s.kind = Shape2::Kind::Stadium;
            s.a = canvas.Project(centre - dir * half, focus);
            s.b = canvas.Project(centre + dir * half, focus);
            s.radius = radius * options.pixelsPerUnit;
        } else if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            Vec3 h = box->size() * 0.5f;
            std::vector<Pixel2> corners;
            // The three low bits of `i` pick the sign per axis: 5 means +x, -y, +z. The hull of
            // the eight projected corners is the box's outline, however it is turned.
            for (int i = 0; i < 8; ++i) {
                Vec3 local =
                    c->center() + Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
                corners.push_back(canvas.Project(t.TransformPoint(local), focus));
            }
            s.kind = Shape2::Kind::Hull;
            s.hull = ConvexHull(std::move(corners));
        } else {
            // Other collider kinds add no shape to the picture.
            continue;
        }
        shapes.push_back(std::move(s));
    }
    // Painter's order: far (large x) first, triggers over solids so volumes stay visible.
    std::stable_sort(shapes.begin(), shapes.end(), [](const Shape2& a, const Shape2& b) {
        // Solids at x = 1 and x = 3 with a trigger at x = 5 are drawn 3, 1, 5. Equal depths keep
        // the order in which the colliders were found.
        if (a.outlineOnly != b.outlineOnly)
            return !a.outlineOnly;
        return a.depth > b.depth;
    });
    // The background overwrites every pixel, so it has to come before the grid and the shapes,
    // which blend over what is there.
    canvas.Background();
    canvas.Grid(focus);
    for (const auto& s : shapes)
        canvas.Fill(s);
    // `texture()` returns a reference to a member, so without the move the pixels would be copied.
    return std::move(canvas.texture());
}

}  // namespace platform
