/*
 * Makes a single static call from the first-frame hook and keeps no state.
 */
#include "services/TarsenInitializer.h"

#include "platform/sdk/publisher_analytics_sdk.h"

void TarsenInitializer::OnFirstFrame() {
    platform::PublisherAnalyticsSdk::GameStarted();
}
