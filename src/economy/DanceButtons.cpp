/*
 * Passes clicks on to the button's dance; without one, nothing happens.
 */
#include "economy/BuyDanceButton.h"
#include "economy/SelectDanceButton.h"

void BuyDanceButton::OnButtonClick() {
    if (dance && dance->TryBuy())
        onBought.Invoke();
}

void SelectDanceButton::OnButtonClick() {
    if (dance)
        dance->Select();
}
