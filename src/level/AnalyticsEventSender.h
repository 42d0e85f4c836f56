// The level reports to the two analytics services: start, failure, completion and restart of a
// level (shown number and attempt), and custom events with a "key=value;" value.
#pragma once

#include <string>

class AnalyticsEventSender {
  public:
    static void LevelStarted(int number, int attemptsCount);
    static void LevelFailed(int number, int attemptsCount);
    static void LevelCompleted(int number, int attemptsCount);
    /// Publisher analytics only; the game-analytics service has no restart event.
    static void LevelRestarted(int number, int attemptsCount);
    /// "FailedObstacle" with the value level + "=" + obstacleName + ";".
    static void SendAnalitycsFailObstacle(const std::string& level,
                                          const std::string& obstacleName);
    static void SendAnalitycsWithParams(const std::string& eventName, const std::string& key,
                                        const std::string& value);
    /// "Level_{0}" with the shown level number.
    static std::string StageName(int number);
};
