// File names of the economy's components, so scenes and prefabs can create them.
#include "economy/CurrencyObject.h"
#include "economy/CurrencyPicker.h"
#include "economy/CurrencyView.h"
#include "economy/DanceSetter.h"
#include "platform/assets/component_registration.h"

NUTRUN_COMPONENT(CurrencyObject);
NUTRUN_COMPONENT(CurrencyPicker);
NUTRUN_COMPONENT(CurrencyView);
NUTRUN_COMPONENT(DanceSetter);
