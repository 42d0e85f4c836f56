// An on-screen counter of one currency: shows the balance, punches its scale when the balance
// changes, and flashes red with the same punch when a purchase is short of that currency.
// With a `flight` entry of the object pool, a pickup first sends a coin flying from where it
// was picked to the counter, and the counter punches when the coin arrives.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/di/container.h"
#include "platform/math/vec.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"
#include "pool/ObjectPool/ObjectPoolController.h"
#include "pool/ObjectPool/PoolableObjectData.h"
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
    /// A pickup at world position `at` (before the balance changes).
    void OnPicked(CurrencyType picked, platform::Vec3 at);
    void InjectFields(platform::Injector& in) override {
        pool = in.container().TryResolve<Brimwell::ObjectPool::ObjectPoolController>();
    }

    template <class V>
    void Reflect(V& v) {
        v("type", type);
        v("durationOnChange", durationOnChange);
        v("scaleOnChange", scaleOnChange);
        v("flight", flight);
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
    /// The pool's entry of the flying coin; none: the counter punches at once.
    Brimwell::ObjectPool::PoolableObjectDataRef flight;
    platform::Ref<Brimwell::ObjectPool::ObjectPoolController> pool;
    /// A coin was sent for the change that comes next: its arrival punches, not the change.
    bool flightSent = false;
};
