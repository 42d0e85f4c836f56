// Recording back ends of the five outside-service front ends.
#include "platform/sdk/ad_mediation_sdk.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/sdk/game_analytics_sdk.h"
#include "platform/sdk/publisher_analytics_sdk.h"
#include "platform/sdk/service_recorder.h"
#include "platform/sdk/social_sdk.h"

namespace platform {

// Each call adds its own entry, so setting the same key twice records both values, and Start does
// not gather them into its own record.
void AttributionSdk::AddSessionCallbackParameter(const std::string& key, const std::string& value) {
    ServiceRecorder::Record("attribution", "AddSessionCallbackParameter",
                            {{"key", key}, {"value", value}});
}

// Enums are recorded as their numbers: Production with the default log level gives environment 1
// and logLevel 3. The fields are read now, so a change to the config after this call is not in the
// record.
void AttributionSdk::Start(const AttributionConfig& c) {
    ServiceRecorder::Record("attribution", "Start",
                            {{"appToken", c.appToken},
                             {"environment", static_cast<int>(c.environment)},
                             {"allowSuppressLogLevel", c.allowSuppressLogLevel},
                             {"logLevel", static_cast<int>(c.logLevel)},
                             {"sendInBackground", c.sendInBackground}});
}

void GameAnalyticsSdk::Initialize() {
    ServiceRecorder::Record("game_analytics", "Initialize");
}

// The status is recorded as its number, so a completed stage has status 2.
void GameAnalyticsSdk::NewProgressionEvent(ProgressionStatus status, const std::string& environment,
                                           const std::string& stage) {
    ServiceRecorder::Record(
        "game_analytics", "NewProgressionEvent",
        {{"status", static_cast<int>(status)}, {"environment", environment}, {"stage", stage}});
}

void GameAnalyticsSdk::NewCustomEvent(const std::string& name, const std::string& value) {
    ServiceRecorder::Record("game_analytics", "NewCustomEvent", {{"name", name}, {"value", value}});
}

// Functions cannot be stored as JSON, so the record only says whether each callback was given. The
// authResponse text is likewise reduced to present or not.
void SocialSdk::Init(InitCallback onInitComplete, HideCallback onHideGame,
                     const char* authResponse) {
    ServiceRecorder::Record("social", "Init",
                            {{"onInitComplete", static_cast<bool>(onInitComplete)},
                             {"onHideGame", static_cast<bool>(onHideGame)},
                             {"authResponse", authResponse != nullptr}});
    // Runs before Init returns and after the record, so service calls made by the callback are
    // recorded after Init. The test matters because calling an empty std::function throws.
    if (onInitComplete)
        onInitComplete();
}

namespace {
// Shared by the four level events, so their records have the same shape. The three keys set first
// are present even when their text is empty; the optional ones are tested for presence, not value.
// Level 3 with a score of 0 therefore keeps "score": 0, while an unset score has no key.
nlohmann::json LevelArgs(const PublisherLevelEvent& e) {
    nlohmann::json j = {{"levelNumber", e.levelNumber},
                        {"missionType", e.missionType},
                        {"missionName", e.missionName}};
    if (e.attemptNumber)
        j["attemptNumber"] = *e.attemptNumber;
    if (e.score)
        j["score"] = *e.score;
    if (e.reward)
        j["reward"] = *e.reward;
    if (e.firstLevelCollection)
        j["firstLevelCollection"] = *e.firstLevelCollection;
    if (e.secondLevelCollection)
        j["secondLevelCollection"] = *e.secondLevelCollection;
    // The map becomes a nested object; one that is set but empty is written as {}.
    if (e.additionalData)
        j["additionalData"] = *e.additionalData;
    // Tests whether the flag was set, so an explicit false is still written.
    if (e.tutorial)
        j["tutorial"] = *e.tutorial;
    return j;
}
}  // namespace

void PublisherAnalyticsSdk::GameStarted() {
    ServiceRecorder::Record("publisher_analytics", "GameStarted");
}
void PublisherAnalyticsSdk::LevelStart(const PublisherLevelEvent& e) {
    ServiceRecorder::Record("publisher_analytics", "LevelStart", LevelArgs(e));
}
void PublisherAnalyticsSdk::LevelFail(const PublisherLevelEvent& e) {
    ServiceRecorder::Record("publisher_analytics", "LevelFail", LevelArgs(e));
}
void PublisherAnalyticsSdk::LevelRestart(const PublisherLevelEvent& e) {
    ServiceRecorder::Record("publisher_analytics", "LevelRestart", LevelArgs(e));
}
void PublisherAnalyticsSdk::LevelComplete(const PublisherLevelEvent& e) {
    ServiceRecorder::Record("publisher_analytics", "LevelComplete", LevelArgs(e));
}

void AdMediationSdk::SetSdkKey(const std::string& key) {
    ServiceRecorder::Record("ad_mediation", "SetSdkKey", {{"key", key}});
}
void AdMediationSdk::InitializeSdk(const std::vector<std::string>& adUnitIds) {
    // The ids become a JSON array, which is empty when the caller passes none.
    ServiceRecorder::Record("ad_mediation", "InitializeSdk", {{"adUnitIds", adUnitIds}});
    // Invoked after the record, with the default configuration: success true and an empty country
    // code.
    onSdkInitialized.Invoke(AdSdkConfiguration{});
}

}  // namespace platform
