// Settles a level's outcome: the first of WinGame and LoseGame called in a level counts, the
// rest are ignored.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

class GameOverListener : public platform::Component {
  public:
    static inline platform::Event<> onLose;
    static inline platform::Event<> onWin;

    void WinGame();
    void LoseGame();
    bool IsGameOver() const { return isGameOver; }

    bool ReceivesFrameHooks() const override { return false; }

  private:
    bool isGameOver = false;
};
