// Base of the visible UI elements (images, text labels): a colour and whether the element
// takes pointer events. A graphic that takes them blocks every element drawn below it.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/geometry.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    /// True when pointer events stop at this element (and go to it or its parents' handlers).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on);
    /// The element's rect transform (added on creation when the object has none).
    RectTransform& rectTransform() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    bool ReceivesFrameHooks() const override { return false; }

    template <class V>
    void Reflect(V& v) {
        v("color", color_);
        v("raycastTarget", raycastTarget_);
    }

  protected:
    Color color_;
    bool raycastTarget_ = true;

  private:
    mutable Ref<RectTransform> rect_;
};

}  // namespace platform
