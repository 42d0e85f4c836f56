// Publisher analytics SDK front end: game start and level events with optional fields (an
// empty optional is "absent" and is left out of the record). Recorded as service
// "publisher_analytics".
#pragma once

#include <map>
#include <optional>
#include <string>

namespace platform {

struct PublisherLevelEvent {
    int levelNumber = 0;
    std::optional<int> attemptNumber;
    std::optional<int> score;
    std::optional<std::string> reward;
    std::optional<std::string> firstLevelCollection;
    std::optional<std::string> secondLevelCollection;
    std::string missionType;
    std::string missionName;
    std::optional<std::map<std::string, std::string>> additionalData;
    std::optional<bool> tutorial;
};

class PublisherAnalyticsSdk {
  public:
    static void GameStarted();
    static void LevelStart(const PublisherLevelEvent& e);
    static void LevelFail(const PublisherLevelEvent& e);
    static void LevelRestart(const PublisherLevelEvent& e);
    static void LevelComplete(const PublisherLevelEvent& e);
};

}  // namespace platform
