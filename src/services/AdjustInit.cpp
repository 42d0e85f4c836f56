/*
 * Loads the service settings on creation and, when they are there, configures and starts the
 * attribution SDK with the Android token. Nothing is kept afterwards.
 */
#include "services/AdjustInit.h"

#include "platform/core/engine.h"
#include "platform/sdk/attribution_sdk.h"
#include "services/ServiceSettings.h"

void AdjustInit::OnCreate() {
    auto settings = ServiceSettings::Load();
    if (!settings)
        return;  // the load error is logged; without a token there is nothing to start
    InitAdjust(settings->attributionAppTokenAndroid);
}

void AdjustInit::InitAdjust(const std::string& adjustAppToken) {
    platform::AttributionConfig config(adjustAppToken, platform::AttributionEnvironment::Production,
                                       true);
    config.SetLogLevel(platform::AttributionLogLevel::Info);
    config.SetSendInBackground(true);
    // The SDK component gets a separate object of its own, created before Start so that it exists
    // when the SDK begins.
    platform::SceneObject* sdkObject = sceneObject().engine().CreateObject("Adjust");
    sdkObject->AddComponent<platform::AttributionSdkComponent>();
    platform::AttributionSdk::AddSessionCallbackParameter("foo", "bar");
    platform::AttributionSdk::Start(config);
}
