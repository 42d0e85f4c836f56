#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"

namespace platform {

float Canvas::ScaleFactor() const {
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize)
        return scaleFactor_ > 0 ? scaleFactor_ : 1.0f;
    // A zero or negative reference side is bad data; fall back to one unit per pixel for it.
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (screenMatchMode_ == ScreenMatchMode::Expand) {
        Rect safe = Screen::safeArea();
        w = safe.width;
        h = safe.height;
    }
    float sx = referenceResolution_.x > 0 ? w / referenceResolution_.x : 1.0f;
    float sy = referenceResolution_.y > 0 ? h / referenceResolution_.y : 1.0f;
    if (screenMatchMode_ == ScreenMatchMode::Expand)
        return std::min(sx, sy);
    // Blend in log space so that matching halfway between a 2x and a 0.5x fit gives 1x.
    float m = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
    return std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
}

Vec2 Canvas::CanvasSize() const {
    float s = ScaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 pixels) const {
    return pixels / ScaleFactor();
}

void Canvas::SetSortingOrder(int order) {
    sortingOrder_ = order;
    EventSystem::MarkLayoutChanged();
}
void Canvas::SetScaleMode(CanvasScaleMode mode) {
    scaleMode_ = mode;
    EventSystem::MarkLayoutChanged();
}
void Canvas::SetReferenceResolution(Vec2 r) {
    referenceResolution_ = r;
    EventSystem::MarkLayoutChanged();
}
void Canvas::SetMatchWidthOrHeight(float m) {
    matchWidthOrHeight_ = m;
    EventSystem::MarkLayoutChanged();
}
void Canvas::SetScreenMatchMode(ScreenMatchMode mode) {
    screenMatchMode_ = mode;
    EventSystem::MarkLayoutChanged();
}

void Canvas::SetScaleFactor(float f) {
    scaleFactor_ = f;
    EventSystem::MarkLayoutChanged();
}

void Canvas::OnCreate() {
    // Children lay out against the canvas's rect transform; a canvas authored without one gets
    // one that fills the screen.
    if (!GetComponent<RectTransform>())
        sceneObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    Engine::Current().State<EventSystem>().AddCanvas(*this);
}
void Canvas::OnDisable() {
    if (auto* es = Engine::Current().FindState<EventSystem>())
        es->RemoveCanvas(*this);
}

}  // namespace platform
