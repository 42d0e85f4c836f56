/*
 * Draws one dance's row from the save and redraws it whole on every event it follows, so no
 * handler has to work out what changed. SetDance hands the dance to the row's buttons and moves
 * the subscriptions over to it; enabling and disabling the row start and stop them. The
 * `following` flag keeps subscribing and unsubscribing paired whichever of these comes first.
 */
#include "economy/DanceItemView.h"

#include "economy/Currency.h"
#include "economy/DancePreview.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "save/GameSaver.h"

namespace {
// The buy button's face: green while the balance covers the price, grey while it does not.
constexpr platform::Color kAffordable{0.3f, 0.65f, 0.25f, 1};
constexpr platform::Color kUnaffordable{0.42f, 0.42f, 0.45f, 1};
}  // namespace

std::string DanceItemView::DisplayName(const std::string& assetPath) {
    // "Dances/Dance_Twist.asset" becomes "Dance_Twist.asset", then "Dance_Twist", then "Twist".
    // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole
    // string.
    std::string name = assetPath.substr(assetPath.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    const std::string prefix = "Dance_";
    // A file named just "Dance_" keeps its name, as removing the prefix would leave nothing to
    // show.
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
        name.erase(0, prefix.size());
    return name;
}

void DanceItemView::SetDance(DancesContainer::DanceRef d, platform::AssetRef<DancesContainer> c) {
    // Has to come before `dance` is replaced, because Unfollow unsubscribes from the dance still
    // held there.
    Unfollow();
    dance = std::move(d);
    container = std::move(c);
    if (BuyDanceButton* b = buyButton.get())
        b->SetDance(dance);
    if (SelectDanceButton* s = chooseButton.get())
        s->SetDance(dance);
    if (PreviewDanceButton* p = previewButton.get())
        p->SetDance(dance);
    // A row that is not active waits for OnEnable to subscribe.
    if (isActiveAndEnabled())
        Follow();
    Refresh();
}

void DanceItemView::OnEnable() {
    Follow();
    Refresh();
}

void DanceItemView::OnDisable() {
    Unfollow();
}

void DanceItemView::Follow() {
    // OnEnable and SetDance can both get here, and a second subscription would redraw the row
    // twice for each event.
    if (following || !dance)
        return;
    following = true;
    dance->onHaveStateChange.Subscribe(this, &DanceItemView::Refresh);
    SellableDance::onSelected.Subscribe(this, &DanceItemView::OnSelected);
    Currency::onValueChange.Subscribe(this, &DanceItemView::OnBalance);
}

void DanceItemView::Unfollow() {
    if (!following)
        return;
    following = false;
    dance->onHaveStateChange.Unsubscribe(this, &DanceItemView::Refresh);
    SellableDance::onSelected.Unsubscribe(this, &DanceItemView::OnSelected);
    Currency::onValueChange.Unsubscribe(this, &DanceItemView::OnBalance);
}

void DanceItemView::OnSelected(int32_t) {
    Refresh();
}

void DanceItemView::OnBalance(CurrencyType) {
    Refresh();
}

void DanceItemView::Refresh() {
    if (!dance)
        return;
    const bool owned = dance->Have();
    // Without a container nothing counts as chosen, since `played` is null and `dance` is not.
    const SellableDance* played =
        container ? container->GetDance(GameSaver::Save()->ChoosenDance) : nullptr;
    const bool chosen = played == dance.get();
    if (platform::Text* t = nameLabel.get())
        t->SetText(DisplayName(dance.path));
    if (platform::Text* t = costLabel.get())
        t->SetText(dance->Cost() == 0 ? "Free" : std::to_string(dance->Cost()) + " nuts");
    if (platform::Text* t = stateLabel.get())
        t->SetText(chosen ? "Chosen" : owned ? "Owned" : "Locked");
    if (BuyDanceButton* b = buyButton.get()) {
        b->sceneObject().SetActive(!owned);
        // Still clickable when short, so the counter can say so; it looks it and says how
        // many nuts are missing.
        const int64_t missing = int64_t(dance->Cost()) - Currency::GetValue(CurrencyType::Nuts);
        // With a price of 50 and a balance of 30, `missing` is 20: the face turns grey and the
        // label reads "20 more nuts". At zero or below the button is green and says "Buy".
        if (auto* face = b->GetComponent<platform::Image>())
            face->SetColor(missing > 0 ? kUnaffordable : kAffordable);
        if (auto* label = b->GetComponentInChildren<platform::Text>(true))
            label->SetText(missing > 0 ? std::to_string(missing) + " more nuts" : "Buy");
    }
    // The chosen row says so and offers nothing more to choose.
    if (SelectDanceButton* s = chooseButton.get())
        s->sceneObject().SetActive(owned && !chosen);
    if (auto* face = GetComponent<platform::Image>()) {
        // Taken once, before the first SetColor below; reading it again later could pick up the
        // lit colour and keep the row lit for good.
        if (!restColorKept) {
            restColor = face->color();
            restColorKept = true;
        }
        // The preview refreshes its rows whenever it starts a dance, which moves the light from
        // the old row to the new one.
        const DancePreview* preview = GetComponentInParent<DancePreview>();
        const bool previewed = preview && preview->PreviewedId() == dance->Id();
        face->SetColor(previewed ? previewedColor : restColor);
    }
}
