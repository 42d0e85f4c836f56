#include "services/MaxSDKInit.h"

#include "platform/assets/component_registration.h"
#include "services/ServiceSettings.h"

NUTRUN_COMPONENT(MaxSDKInit);

void MaxSDKInit::OnCreate() {
    platform::AdMediationSdk::onSdkInitialized.Subscribe(&MaxSDKInit::OnSdkInitialized);
    auto settings = ServiceSettings::Load();
    if (!settings)
        return;  // the load error is logged; without a key the SDK cannot start
    platform::AdMediationSdk::SetSdkKey(settings->adSdkKey);
    platform::AdMediationSdk::InitializeSdk();
}
