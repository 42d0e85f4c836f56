/*
 * Ties the economy's component classes to the names that authored data uses for them, in a single
 * call. One component also exposes a method by name.
 */
#include "economy/EconomyTypes.h"

#include "economy/BuyDanceButton.h"
#include "economy/CurrencyFlight.h"
#include "economy/CurrencyObject.h"
#include "economy/CurrencyPicker.h"
#include "economy/CurrencyView.h"
#include "economy/DanceItemView.h"
#include "economy/DancePreview.h"
#include "economy/DanceSetter.h"
#include "economy/DancesList.h"
#include "economy/PreviewDanceButton.h"
#include "economy/SelectDanceButton.h"
#include "platform/assets/component_registration.h"

// Each string is part of the authored data's format: a class can be renamed freely in code, but a
// changed string no longer matches the files that use it.
void RegisterEconomyTypes() {
    platform::RegisterComponent<CurrencyObject>("CurrencyObject");
    platform::RegisterComponent<CurrencyPicker>("CurrencyPicker");
    platform::RegisterComponent<CurrencyView>("CurrencyView");
    platform::RegisterComponent<CurrencyFlight>("CurrencyFlight");
    platform::RegisterComponent<DanceSetter>("DanceSetter");
    platform::RegisterComponent<BuyDanceButton>("BuyDanceButton");
    platform::RegisterComponent<SelectDanceButton>("SelectDanceButton");
    platform::RegisterComponent<DanceItemView>("DanceItemView");
    platform::RegisterComponent<DancesList>("DancesList");
    platform::RegisterComponent<DancePreview>("DancePreview");
    // The click handler is callable as "Preview", so authored events depend on that name and not
    // on the C++ one.
    platform::RegisterComponent<PreviewDanceButton>("PreviewDanceButton")
        .Method("Preview", &PreviewDanceButton::OnButtonClick);
}
