// Plain 2D types of the UI toolkit: rectangles, colours and the scale-and-offset map that takes
// an element's own coordinates to its canvas. Canvas and screen coordinates have their origin
// at the bottom-left corner with +y up.
#pragma once

#include "platform/math/color.h"
#include "platform/math/vec.h"

namespace platform {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges included, so a pointer on the border of two touching elements hits the top one.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
    template <class V>
    void Reflect(V& v) {
        v("x", x);
        v("y", y);
        v("width", width);
        v("height", height);
    }
};

/// p -> (p * scale + offset), per axis. Enough for UI: rect transforms scale about their pivot
/// and never rotate.
struct Affine2 {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
    constexpr Vec2 Apply(Vec2 p) const {
        return {p.x * scale.x + offset.x, p.y * scale.y + offset.y};
    }
    /// First `inner`, then this.
    constexpr Affine2 Then(const Affine2& inner) const {
        return {{scale.x * inner.scale.x, scale.y * inner.scale.y}, Apply(inner.offset)};
    }
    /// The rectangle covered by `r` after the map (a negative scale mirrors, the result does
    /// not have a negative size).
    constexpr Rect Apply(const Rect& r) const {
        Vec2 a = Apply(r.min()), b = Apply(r.max());
        float x0 = a.x < b.x ? a.x : b.x, x1 = a.x < b.x ? b.x : a.x;
        float y0 = a.y < b.y ? a.y : b.y, y1 = a.y < b.y ? b.y : a.y;
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace platform
