// Remembers the analytics name of the last hookable grabbed in this level and, on a loss,
// reports it as "FailedObstacle" with the value "Level_N=<name>;".
#pragma once

#include <string>

#include "platform/core/component.h"

class ObstacleEventSender : public platform::Component {
  public:
    const std::string& LastObstacleName() const { return lastObstacleName; }

    void OnFirstFrame() override;
    void OnDestroy() override;
    bool ReceivesFrameHooks() const override { return false; }

  private:
    void OnLose();
    void OnGrab(std::string name);

    std::string lastObstacleName = "Nothing";
};
