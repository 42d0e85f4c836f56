// An on-screen counter of one currency: shows the balance, punches its scale when the balance
// changes, and flashes red with the same punch when a purchase is short of that currency.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"
#include "save/CurrencyType.h"

class CurrencyView : public platform::Component {
  public:
    /// Takes the text label of its object (adding one when it has none).
    void OnCreate() override;
    /// Shows the current balance, then follows both currency events.
    void OnEnable() override;
    void OnDisable() override;
    bool ReceivesFrameHooks() const override { return false; }

    void OnValueChange(CurrencyType changed);
    void OnNotEnoughMoney(CurrencyType shortOf);

    template <class V>
    void Reflect(V& v) {
        v("type", type);
        v("durationOnChange", durationOnChange);
        v("scaleOnChange", scaleOnChange);
    }

  private:
    void ShowBalance();
    bool Punching() const { return tween.IsPlaying(); }
    /// Scales up to scaleOnChange and back to 1, each half taking durationOnChange / 2;
    /// `whiteAtEnd` turns the number white again when the way back completes.
    void Punch(bool whiteAtEnd);

    CurrencyType type = CurrencyType::Nuts;
    /// Seconds of one whole punch, up and back.
    float durationOnChange = 0.3f;
    /// Uniform scale at the top of the punch.
    float scaleOnChange = 1.2f;
    /// The punch step started last.
    platform::Tween tween;
    platform::Ref<platform::Text> text;
};
