/*
 * Raises the purchase event only when the dance was really bought.
 */
#include "economy/BuyDanceButton.h"

void BuyDanceButton::OnButtonClick() {
    if (dance && dance->TryBuy())
        onBought.Invoke();
}
