#include "economy/CurrencyView.h"

#include <string>

#include "economy/Currency.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

void CurrencyView::OnCreate() {
    auto* label = GetComponent<platform::Text>();
    text = label ? label : sceneObject().AddComponent<platform::Text>();
}

void CurrencyView::OnEnable() {
    ShowBalance();
    Currency::onValueChange.Subscribe(this, &CurrencyView::OnValueChange);
    Currency::onNotEnoughMoney.Subscribe(this, &CurrencyView::OnNotEnoughMoney);
}

void CurrencyView::OnDisable() {
    Currency::onValueChange.Unsubscribe(this, &CurrencyView::OnValueChange);
    Currency::onNotEnoughMoney.Unsubscribe(this, &CurrencyView::OnNotEnoughMoney);
}

void CurrencyView::ShowBalance() {
    if (platform::Text* label = text.get())
        label->SetText(std::to_string(Currency::GetValue(type)));
}

void CurrencyView::OnValueChange(CurrencyType changed) {
    if (changed != type)
        return;
    ShowBalance();
    if (Punching())
        return;
    Punch(false);
}

void CurrencyView::OnNotEnoughMoney(CurrencyType shortOf) {
    if (shortOf != type)
        return;
    if (platform::Text* label = text.get())
        label->SetColor(platform::Color::Red());
    if (Punching())
        return;
    Punch(true);
}

void CurrencyView::Punch(bool whiteAtEnd) {
    const float half = durationOnChange * 0.5f;
    // The callbacks hold the view weakly: it may be destroyed while its transform still punches.
    platform::Ref<CurrencyView> self(this);
    tween = platform::Tweens::Scale(transform(), scaleOnChange, half)
                .SetEase(platform::Ease::InOutBounce)
                .OnComplete([self, half, whiteAtEnd] {
                    CurrencyView* view = self.get();
                    if (!view)
                        return;
                    view->tween = platform::Tweens::Scale(view->transform(), 1.0f, half)
                                      .SetEase(platform::Ease::InOutBounce)
                                      .OnComplete([self, whiteAtEnd] {
                                          CurrencyView* v = self.get();
                                          if (!v || !whiteAtEnd)
                                              return;
                                          if (platform::Text* label = v->text.get())
                                              label->SetColor(platform::Color::White());
                                      });
                });
}
