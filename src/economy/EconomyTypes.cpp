// File names of the economy's components, so scenes and prefabs can create them.
#include "economy/BuyDanceButton.h"
#include "economy/CurrencyObject.h"
#include "economy/CurrencyPicker.h"
#include "economy/CurrencyView.h"
#include "economy/DanceItemView.h"
#include "economy/DanceSetter.h"
#include "economy/DancesList.h"
#include "economy/SelectDanceButton.h"
#include "platform/assets/component_registration.h"

NUTRUN_COMPONENT(CurrencyObject);
NUTRUN_COMPONENT(CurrencyPicker);
NUTRUN_COMPONENT(CurrencyView);
NUTRUN_COMPONENT(DanceSetter);
NUTRUN_COMPONENT(BuyDanceButton);
NUTRUN_COMPONENT(SelectDanceButton);
NUTRUN_COMPONENT(DanceItemView);
NUTRUN_COMPONENT(DancesList);
