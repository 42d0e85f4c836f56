/*
 * Passes a click on to its dance, if one is set.
 */
#include "economy/SelectDanceButton.h"

void SelectDanceButton::OnButtonClick() {
    if (dance)
        dance->Select();
}
