#include "services/ByteBrewInit.h"

#include "platform/assets/component_registration.h"
#include "platform/sdk/game_analytics_sdk.h"

NUTRUN_COMPONENT(ByteBrewInit);

void ByteBrewInit::OnCreate() {
    platform::Instantiate(analyticsObject, &transform());
    platform::GameAnalyticsSdk::Initialize();
}
