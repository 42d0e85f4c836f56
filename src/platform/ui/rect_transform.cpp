/*
 * Turns anchors, pivot, offsets and local scales into rectangles by following the parent chain.
 * ComputeFrame recurses up to the root element, then lays each element out in its parent's
 * unscaled rectangle and gathers the scales in one map. The rectangle getters convert that result,
 * which is computed afresh on every call.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/screen.h"

namespace platform {

namespace {
/// The nearest ancestor (not the object itself) that has a rect transform.
RectTransform* ParentRectTransform(const SceneObject& o) {
    // Objects without a rect transform are skipped, so a plain grouping object does not break the
    // layout chain.
    for (Transform* t = o.transform().parent(); t; t = t->parent())
        if (auto* r = t->sceneObject().GetComponent<RectTransform>())
            return r;
    return nullptr;
}
}  // namespace

void RectTransform::Changed() {
    EventSystem::MarkLayoutChanged();
}

void RectTransform::SetAnchorMin(Vec2 v) {
    anchorMin_ = v;
    Changed();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    anchorMax_ = v;
    Changed();
}
void RectTransform::SetPivot(Vec2 v) {
    pivot_ = v;
    Changed();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    anchoredPosition_ = v;
    Changed();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    sizeDelta_ = v;
    Changed();
}
void RectTransform::Set(Vec2 aMin, Vec2 aMax, Vec2 p, Vec2 pos, Vec2 size) {
    anchorMin_ = aMin;
    anchorMax_ = aMax;
    pivot_ = p;
    anchoredPosition_ = pos;
    sizeDelta_ = size;
    Changed();
}
void RectTransform::Stretch() {
    Set({0, 0}, {1, 1}, pivot_, {0, 0}, {0, 0});
}

// With a parent 200 wide at x 0, anchors 0 and 1, pivot 0.5, no offset and size delta -20, the
// span is 200, the width 180, the pivot point 100 and the resulting x 10.
Rect RectTransform::LayoutIn(const Rect& parent) const {
    Vec2 aMin{parent.x + anchorMin_.x * parent.width, parent.y + anchorMin_.y * parent.height};
    Vec2 aMax{parent.x + anchorMax_.x * parent.width, parent.y + anchorMax_.y * parent.height};
    Vec2 span = aMax - aMin;
    Vec2 size = span + sizeDelta_;
    Vec2 pivotPoint{aMin.x + span.x * pivot_.x + anchoredPosition_.x,
                    aMin.y + span.y * pivot_.y + anchoredPosition_.y};
    return {pivotPoint.x - size.x * pivot_.x, pivotPoint.y - size.y * pivot_.y, size.x, size.y};
}

Affine2 RectTransform::ScaleAboutPivot(const Rect& r) const {
    Vec3 s = transform().localScale();
    Vec2 p{r.x + r.width * pivot_.x, r.y + r.height * pivot_.y};
    // Keeps the pivot fixed: with the pivot at 100 and scale 0.5 the offset is 50, and 100 * 0.5 +
    // 50 is 100 again.
    return {{s.x, s.y}, {p.x * (1 - s.x), p.y * (1 - s.y)}};
}

RectTransform::Frame RectTransform::ComputeFrame() const {
    RectTransform* parent = ParentRectTransform(sceneObject());
    if (!parent) {
        // A root element: a root canvas is laid out by the screen; anything else has no canvas
        // and is placed in screen pixels.
        if (auto* c = sceneObject().GetComponent<Canvas>()) {
            // The map stays the identity, so a root canvas's own anchors and local scale have no
            // effect here.
            Vec2 size = c->CanvasSize();
            return {{0, 0, size.x, size.y}, {}, c};
        }
        Rect screen{0, 0, static_cast<float>(Screen::width()),
                    static_cast<float>(Screen::height())};
        Rect r = LayoutIn(screen);
        return {r, ScaleAboutPivot(r), nullptr};
    }
    Frame p = parent->ComputeFrame();
    Rect r = LayoutIn(p.rect);
    // The own scale applies first, then those of the ancestors. A nested canvas also ends up here
    // and reports the root element's canvas.
    return {r, p.toCanvas.Then(ScaleAboutPivot(r)), p.canvas};
}

Rect RectTransform::rect() const {
    Rect r = ComputeFrame().rect;
    return {-pivot_.x * r.width, -pivot_.y * r.height, r.width, r.height};
}

Rect RectTransform::CanvasRect() const {
    Frame f = ComputeFrame();
    return f.toCanvas.Apply(f.rect);
}

Rect RectTransform::ScreenRect() const {
    Frame f = ComputeFrame();
    Rect r = f.toCanvas.Apply(f.rect);
    if (!f.canvas)
        return r;
    float s = f.canvas->ScaleFactor();
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Canvas* RectTransform::canvas() const {
    return ComputeFrame().canvas;
}

}  // namespace platform
