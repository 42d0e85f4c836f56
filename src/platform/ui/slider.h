// A slider: a value between minValue and maxValue, set by pressing or dragging along the
// slider's own rectangle (or from code), raising onValueChanged with the new value whenever it
// changes.
#pragma once

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace platform {

enum class SliderDirection { LeftToRight = 0, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler {
  public:
    Event<float> onValueChanged;

    float value() const { return value_; }
    /// Clamps to the range (and rounds with wholeNumbers); raises onValueChanged on a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as a fraction 0..1 of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    /// Sets the range and re-clamps the value (raising onValueChanged if that changes it).
    void SetRange(float minValue, float maxValue);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection d) { direction_ = d; }

    void OnCreate() override;
    void OnPointerDown(const PointerEventData&) override;
    void OnDrag(const PointerEventData&) override;

    template <class V>
    void Reflect(V& v) {
        Selectable::Reflect(v);
        v("direction", direction_);
        v("minValue", minValue_);
        v("maxValue", maxValue_);
        v("wholeNumbers", wholeNumbers_);
        v("value", value_);
    }

  private:
    float Constrain(float v) const;
    void SetFromPointer(const PointerEventData& e);
    void Set(float v, bool notify);

    SliderDirection direction_ = SliderDirection::LeftToRight;
    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace platform
