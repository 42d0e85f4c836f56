// Game-analytics SDK front end: initialisation, progression events and custom events. Recorded
// as service "game_analytics".
#pragma once

#include <string>

namespace platform {

enum class ProgressionStatus { Started = 0, Failed = 1, Completed = 2 };

class GameAnalyticsSdk {
  public:
    static void Initialize();
    static void NewProgressionEvent(ProgressionStatus status, const std::string& environment,
                                    const std::string& stage);
    static void NewCustomEvent(const std::string& name, const std::string& value);
};

}  // namespace platform
