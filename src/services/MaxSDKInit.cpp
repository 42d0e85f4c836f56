#include "services/MaxSDKInit.h"

#include "services/ServiceSettings.h"

void MaxSDKInit::OnCreate() {
    platform::AdMediationSdk::onSdkInitialized.Subscribe(&MaxSDKInit::OnSdkInitialized);
    auto settings = ServiceSettings::Load();
    if (!settings)
        return;  // the load error is logged; without a key the SDK cannot start
    platform::AdMediationSdk::SetSdkKey(settings->adSdkKey);
    platform::AdMediationSdk::InitializeSdk();
}
