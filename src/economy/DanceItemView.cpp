#include "economy/DanceItemView.h"

#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "save/GameSaver.h"

std::string DanceItemView::DisplayName(const std::string& assetPath) {
    std::string name = assetPath.substr(assetPath.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    const std::string prefix = "Dance_";
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
        name.erase(0, prefix.size());
    return name;
}

void DanceItemView::SetDance(DancesContainer::DanceRef d, platform::AssetRef<DancesContainer> c) {
    Unfollow();
    dance = std::move(d);
    container = std::move(c);
    if (BuyDanceButton* b = buyButton.get())
        b->SetDance(dance);
    if (SelectDanceButton* s = chooseButton.get())
        s->SetDance(dance);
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
    if (following || !dance)
        return;
    following = true;
    dance->onHaveStateChange.Subscribe(this, &DanceItemView::Refresh);
    SellableDance::onSelected.Subscribe(this, &DanceItemView::OnSelected);
}

void DanceItemView::Unfollow() {
    if (!following)
        return;
    following = false;
    dance->onHaveStateChange.Unsubscribe(this, &DanceItemView::Refresh);
    SellableDance::onSelected.Unsubscribe(this, &DanceItemView::OnSelected);
}

void DanceItemView::OnSelected(int32_t) {
    Refresh();
}

void DanceItemView::Refresh() {
    if (!dance)
        return;
    const bool owned = dance->Have();
    const SellableDance* played =
        container ? container->GetDance(GameSaver::Save()->ChoosenDance) : nullptr;
    const bool chosen = played == dance.get();
    if (platform::Text* t = nameLabel.get())
        t->SetText(DisplayName(dance.path));
    if (platform::Text* t = costLabel.get())
        t->SetText(dance->Cost() == 0 ? "Free" : std::to_string(dance->Cost()) + " nuts");
    if (platform::Text* t = stateLabel.get())
        t->SetText(chosen ? "Chosen" : owned ? "Owned" : "Locked");
    if (BuyDanceButton* b = buyButton.get())
        b->sceneObject().SetActive(!owned);
    if (SelectDanceButton* s = chooseButton.get()) {
        s->sceneObject().SetActive(owned);
        if (auto* button = s->GetComponent<platform::Button>())
            button->SetInteractable(!chosen);
    }
}
