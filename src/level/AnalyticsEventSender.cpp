/*
 * Turns level numbers and attempt counts into calls on two analytics SDKs. Start, failure and
 * completion go to both: one takes a filled event struct, the other a progression status with a
 * fixed label and a stage name. The class holds no state and does not filter repeats, so callers
 * decide when and how often to report.
 */
#include "level/AnalyticsEventSender.h"

#include "platform/sdk/game_analytics_sdk.h"
#include "platform/sdk/publisher_analytics_sdk.h"

namespace {

// Serves as both mission type and mission name, so a publisher event tells its level by
// levelNumber, not by the mission name.
constexpr const char* kMission = "Level";

platform::PublisherLevelEvent LevelEvent(int number, int attemptsCount) {
    platform::PublisherLevelEvent e;
    e.levelNumber = number;
    e.attemptNumber = attemptsCount;
    e.missionType = kMission;
    e.missionName = kMission;
    return e;
}

}  // namespace

std::string AnalyticsEventSender::StageName(int number) {
    // Number 7 gives "Level_7". There is no zero padding, so as text "Level_10" sorts before
    // "Level_2".
    return "Level_" + std::to_string(number);
}

void AnalyticsEventSender::LevelStarted(int number, int attemptsCount) {
    platform::PublisherAnalyticsSdk::LevelStart(LevelEvent(number, attemptsCount));
    // The attempt count is not passed on here; it travels only in the publisher event.
    platform::GameAnalyticsSdk::NewProgressionEvent(platform::ProgressionStatus::Started,
                                                    "Level_Start", StageName(number));
}

void AnalyticsEventSender::LevelFailed(int number, int attemptsCount) {
    platform::PublisherAnalyticsSdk::LevelFail(LevelEvent(number, attemptsCount));
    platform::GameAnalyticsSdk::NewProgressionEvent(platform::ProgressionStatus::Failed,
                                                    "Level_Failed", StageName(number));
}

void AnalyticsEventSender::LevelCompleted(int number, int attemptsCount) {
    platform::PublisherAnalyticsSdk::LevelComplete(LevelEvent(number, attemptsCount));
    platform::GameAnalyticsSdk::NewProgressionEvent(platform::ProgressionStatus::Completed,
                                                    "Level_Completed", StageName(number));
}

void AnalyticsEventSender::LevelRestarted(int number, int attemptsCount) {
    platform::PublisherAnalyticsSdk::LevelRestart(LevelEvent(number, attemptsCount));
}

void AnalyticsEventSender::SendAnalitycsFailObstacle(const std::string& level,
                                                     const std::string& obstacleName) {
    // The level serves as the key: level "Level_3" and obstacle "Saw" send "Level_3=Saw;".
    SendAnalitycsWithParams("FailedObstacle", level, obstacleName);
}

void AnalyticsEventSender::SendAnalitycsWithParams(const std::string& eventName,
                                                   const std::string& key,
                                                   const std::string& value) {
    platform::GameAnalyticsSdk::NewCustomEvent(eventName, key + "=" + value + ";");
}
