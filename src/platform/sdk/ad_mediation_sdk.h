// Ad mediation SDK front end: SDK key, initialisation and its completion event. Recorded as
// service "ad_mediation". Initialisation completes at once here (no network), raising
// onSdkInitialized with the configuration.
#pragma once

#include <string>
#include <vector>

#include "platform/core/event.h"

namespace platform {

struct AdSdkConfiguration {
    bool isSuccessfullyInitialized = true;
    std::string countryCode = "";
};

class AdMediationSdk {
  public:
    static inline Event<const AdSdkConfiguration&> onSdkInitialized;
    static void SetSdkKey(const std::string& key);
    static void InitializeSdk(const std::vector<std::string>& adUnitIds = {});
};

}  // namespace platform
