/*
 * Turns pointer positions and values set from code into one constrained value. A press or drag
 * becomes a fraction of the rectangle, then a value in the range, and the setters all end in Set,
 * which drops unchanged values before storing and notifying.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

float Slider::Constrain(float v) const {
    // The bounds may come in either order, but std::clamp needs the lower one first.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    // NaN would pass through the clamp and, being unequal even to itself, count as a change on
    // every call.
    if (std::isnan(v))
        v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    float next = Constrain(v);
    if (next == value_)
        return;
    value_ = next;
    if (notify)
        onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    if (maxValue_ == minValue_)
        return 0;
    // Also holds for a reversed range: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
    return Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Lerp(minValue_, maxValue_, Clamp01(t)));
}

void Slider::SetRange(float lo, float hi) {
    minValue_ = lo;
    maxValue_ = hi;
    SetValue(value_);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    SetValue(value_);
}

void Slider::OnCreate() {
    // An authored value outside the range is brought into it without a notification: nothing
    // has changed from the listeners' point of view.
    value_ = Constrain(value_);
}

void Slider::SetFromPointer(const PointerEventData& e) {
    if (!IsInteractable())
        return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt)
        return;
    Rect r = rt->ScreenRect();
    bool horizontal =
        direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft;
    float length = horizontal ? r.width : r.height;
    if (length <= 0)
        return;
    float t = horizontal ? (e.position.x - r.x) / length : (e.position.y - r.y) / length;
    // Pressing a quarter of the way from the left gives 0.25, which RightToLeft turns into 0.75.
    // Drags past either end are clamped by SetNormalizedValue.
    if (direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom)
        t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) {
    SetFromPointer(e);
}

}  // namespace platform
