#include "services/TarsenInitializer.h"

#include "platform/assets/component_registration.h"
#include "platform/sdk/publisher_analytics_sdk.h"

NUTRUN_COMPONENT(TarsenInitializer);

void TarsenInitializer::OnFirstFrame() {
    platform::PublisherAnalyticsSdk::GameStarted();
}
