// The root of a UI tree: fills the screen and scales its content from a reference resolution,
// so a layout authored for one screen fits others. Canvases draw (and take pointer events) in
// order of sortingOrder, then of enabling; a canvas below another canvas's element is only an
// element of it.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/geometry.h"

namespace platform {

enum class CanvasScaleMode {
    /// One canvas unit is `scaleFactor` pixels, whatever the screen.
    ConstantPixelSize = 0,
    /// The reference resolution is fitted to the screen, by width, by height or in between
    /// (`matchWidthOrHeight`, 0 = width, 1 = height).
    ScaleWithScreenSize = 1,
};

/// How a ScaleWithScreenSize canvas fits its reference resolution to the screen.
enum class ScreenMatchMode {
    /// By width, by height or in between, as `matchWidthOrHeight` says.
    MatchWidthOrHeight = 0,
    /// The whole reference resolution fits inside the screen's safe area, whatever its shape:
    /// portrait screens match width, wider ones height. The canvas grows on the other side.
    Expand = 1,
};

class Canvas : public Component {
  public:
    bool OncePerObject() const override { return true; }
    /// Pixels per canvas unit on the current screen.
    float ScaleFactor() const;
    /// The canvas's size in canvas units (the screen divided by the scale factor).
    Vec2 CanvasSize() const;
    /// Screen pixels (bottom-left origin) to canvas units.
    Vec2 ScreenToCanvas(Vec2 pixels) const;

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    CanvasScaleMode scaleMode() const { return scaleMode_; }
    void SetScaleMode(CanvasScaleMode mode);
    Vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 r);
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    void SetMatchWidthOrHeight(float m);
    void SetScaleFactor(float f);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    bool ReceivesFrameHooks() const override { return false; }

    template <class V>
    void Reflect(V& v) {
        v("sortingOrder", sortingOrder_);
        v("scaleMode", scaleMode_);
        v("referenceResolution", referenceResolution_);
        v("matchWidthOrHeight", matchWidthOrHeight_);
        v("screenMatchMode", screenMatchMode_);
        v("scaleFactor", scaleFactor_);
    }

  private:
    int sortingOrder_ = 0;
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution_{1080, 1920};
    float matchWidthOrHeight_ = 0;
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float scaleFactor_ = 1;
};

}  // namespace platform
