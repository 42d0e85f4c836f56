/*
 * Makes the analytics prefab a child of this object before initialising the SDK.
 */
#include "services/ByteBrewInit.h"

#include "platform/sdk/game_analytics_sdk.h"

void ByteBrewInit::OnCreate() {
    platform::Instantiate(analyticsObject, &transform());
    platform::GameAnalyticsSdk::Initialize();
}
