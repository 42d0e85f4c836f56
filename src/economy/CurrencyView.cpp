/*
 * Keeps a label in step with the wallet and decides when it punches. A pickup reaches OnPicked
 * first, which may send a coin and set `flightSent`; the balance change that follows then updates
 * the number but leaves the punch to the coin's arrival. Other changes punch directly, and no new
 * punch starts while one is playing.
 */
#include "economy/CurrencyView.h"

#include <string>

#include "economy/Currency.h"
#include "economy/CurrencyFlight.h"
#include "economy/CurrencyPicker.h"
#include "platform/camera/camera.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"

void CurrencyView::OnCreate() {
    auto* label = GetComponent<platform::Text>();
    text = label ? label : sceneObject().AddComponent<platform::Text>();
}

void CurrencyView::OnEnable() {
    // Changes made while the counter was disabled were not heard, so the label is brought up to
    // date first.
    ShowBalance();
    Currency::onValueChange.Subscribe(this, &CurrencyView::OnValueChange);
    Currency::onNotEnoughMoney.Subscribe(this, &CurrencyView::OnNotEnoughMoney);
    CurrencyPicker::onPicked.Subscribe(this, &CurrencyView::OnPicked);
}

void CurrencyView::OnDisable() {
    Currency::onValueChange.Unsubscribe(this, &CurrencyView::OnValueChange);
    Currency::onNotEnoughMoney.Unsubscribe(this, &CurrencyView::OnNotEnoughMoney);
    CurrencyPicker::onPicked.Unsubscribe(this, &CurrencyView::OnPicked);
    // A flag left over from before would swallow the punch of the first change after the counter
    // is enabled again.
    flightSent = false;
}

void CurrencyView::ShowBalance() {
    if (platform::Text* label = text.get())
        label->SetText(std::to_string(Currency::GetValue(type)));
}

void CurrencyView::OnValueChange(CurrencyType changed) {
    if (changed != type)
        return;
    ShowBalance();
    if (flightSent) {
        flightSent = false;
        return;
    }
    if (Punching())
        return;
    Punch(false);
}

void CurrencyView::OnPicked(CurrencyType picked, platform::Vec3 at) {
    auto* p = pool.get();
    platform::Camera* cam = platform::Camera::main();
    auto* rect = GetComponent<platform::RectTransform>();
    if (picked != type || !flight || !p || !cam || !rect)
        return;
    platform::Vec2 from;
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    if (!cam->WorldToScreenPoint(at, w, h, from))
        return;
    // `flightSent` is still false on the early returns, so a pickup that gets no coin punches on
    // its balance change instead.
    platform::SceneObject* o = p->GetObject(flight, {0, 0, 0});
    auto* f = o ? o->GetComponent<CurrencyFlight>() : nullptr;
    if (!f) {
        if (o)
            p->ReturnObject(o);
        return;
    }
    platform::Rect r = rect->ScreenRect();
    // Set before Fly because the picker raises the balance right after this handler returns, and
    // that change must find the flag.
    flightSent = true;
    // The coin may land after the counter is gone, so the callback holds it weakly.
    platform::Ref<CurrencyView> self(this);
    f->Fly(from, {r.x + r.width * 0.5f, r.y + r.height * 0.5f}, [self] {
        if (CurrencyView* v = self.get(); v && !v->Punching())
            v->Punch(false);
    });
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
    // With the default values the scale goes to 1.2 in 0.15 s and back to 1 in another 0.15 s.
    tween = platform::Tweens::Scale(transform(), scaleOnChange, half)
                .SetEase(platform::Ease::InOutBounce)
                .OnComplete([self, half, whiteAtEnd] {
                    CurrencyView* view = self.get();
                    if (!view)
                        return;
                    // The way back replaces the finished step in `tween`, so Punching() covers the
                    // second half too.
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
