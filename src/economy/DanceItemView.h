// One row of the dances window: the dance's name, its price and whether it is locked, owned or
// chosen, with a buy button while it is not owned (greyed, saying how many nuts are missing,
// while the balance is short) and a choose button while it is owned but not chosen. Tapping the
// row shows its dance on the window's preview, and the row playing there is lit. Follows
// purchases, choices and the balance while shown.
#pragma once

#include <string>

#include "economy/BuyDanceButton.h"
#include "economy/DancesContainer.h"
#include "economy/PreviewDanceButton.h"
#include "economy/SelectDanceButton.h"
#include "platform/assets/ref_fields.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/ui/text.h"
#include "save/CurrencyType.h"

class DanceItemView : public platform::Component {
  public:
    /// Shows `dance`; "chosen" is the dance of `container` that the setters play.
    void SetDance(DancesContainer::DanceRef dance, platform::AssetRef<DancesContainer> container);
    const DancesContainer::DanceRef& Dance() const { return dance; }

    /// The name screens show for a dance asset: its file name without the "Dance_" prefix.
    static std::string DisplayName(const std::string& assetPath);

    void OnEnable() override;
    void OnDisable() override;
    bool ReceivesFrameHooks() const override { return false; }

    /// Redraws the row from the save.
    void Refresh();

    template <class V>
    void Reflect(V& v) {
        v("nameLabel", nameLabel);
        v("costLabel", costLabel);
        v("stateLabel", stateLabel);
        v("buyButton", buyButton);
        v("chooseButton", chooseButton);
        v("previewButton", previewButton);
        v("previewedColor", previewedColor);
    }

  private:
    void Follow();
    void Unfollow();
    void OnSelected(int32_t id);
    void OnBalance(CurrencyType type);

    platform::Ref<platform::Text> nameLabel;
    platform::Ref<platform::Text> costLabel;
    platform::Ref<platform::Text> stateLabel;
    platform::Ref<BuyDanceButton> buyButton;
    platform::Ref<SelectDanceButton> chooseButton;
    platform::Ref<PreviewDanceButton> previewButton;
    /// The row's face while the preview plays its dance; its authored colour otherwise.
    platform::Color previewedColor{0.35f, 0.28f, 0.12f, 0.85f};
    platform::Color restColor{};
    bool restColorKept = false;
    DancesContainer::DanceRef dance;
    platform::AssetRef<DancesContainer> container;
    bool following = false;
};
