/*
 * Initialises the social SDK from the creation hook, passing null for all three arguments.
 */
#include "services/FBInit.h"

#include "platform/sdk/social_sdk.h"

void FBInit::OnCreate() {
    platform::SocialSdk::Init(nullptr, nullptr, nullptr);
}
