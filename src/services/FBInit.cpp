#include "services/FBInit.h"

#include "platform/assets/component_registration.h"
#include "platform/sdk/social_sdk.h"

NUTRUN_COMPONENT(FBInit);

void FBInit::OnCreate() {
    platform::SocialSdk::Init(nullptr, nullptr, nullptr);
}
