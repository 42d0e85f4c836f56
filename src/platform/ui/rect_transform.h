// The layout of a UI element inside its parent element: anchors (fractions of the parent's
// rectangle), a pivot (fraction of the own rectangle), the anchored position (offset of the
// pivot from the anchor point) and the size delta (size beyond the anchors' span). It sits
// beside the object's Transform, whose local scale (x, y) scales the element about its pivot;
// the Transform's position plays no part in UI layout.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/geometry.h"

namespace platform {

class Canvas;

class RectTransform : public Component {
  public:
    bool OncePerObject() const override { return true; }
    bool ReceivesFrameHooks() const override { return false; }

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    /// Sets anchors, pivot, position and size at once.
    void Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);
    /// Anchors at both corners of the parent, no offsets: the element fills its parent.
    void Stretch();

    /// The own rectangle relative to the pivot (x = -pivot.x * width), in canvas units.
    Rect rect() const;
    /// The rectangle on its root canvas, in canvas units, with the scales of the chain applied.
    Rect CanvasRect() const;
    /// The rectangle on screen, in pixels.
    Rect ScreenRect() const;
    /// The root canvas this element is drawn on, or null outside any canvas.
    Canvas* canvas() const;

    /// The rectangle this element takes inside a parent rectangle `parent` (both in the
    /// parent's coordinates).
    Rect LayoutIn(const Rect& parent) const;
    /// The map from this element's coordinates to its parent's: its local scale about the pivot
    /// point of `laidOut` (the result of LayoutIn).
    Affine2 ScaleAboutPivot(const Rect& laidOut) const;

    template <class V>
    void Reflect(V& v) {
        v("anchorMin", anchorMin_);
        v("anchorMax", anchorMax_);
        v("pivot", pivot_);
        v("anchoredPosition", anchoredPosition_);
        v("sizeDelta", sizeDelta_);
    }

  private:
    struct Frame {
        Rect rect;         // laid-out rectangle in the parent's coordinates
        Affine2 toCanvas;  // own coordinates to canvas units
        Canvas* canvas = nullptr;
    };
    Frame ComputeFrame() const;
    void Changed();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
};

}  // namespace platform
