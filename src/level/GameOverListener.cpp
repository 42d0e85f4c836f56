#include "level/GameOverListener.h"

#include "platform/assets/component_registration.h"
#include "platform/core/trace.h"

NUTRUN_COMPONENT(GameOverListener);

void GameOverListener::WinGame() {
    if (isGameOver)
        return;
    isGameOver = true;
    platform::Trace::Emit("finish");
    onWin.Invoke();
}

void GameOverListener::LoseGame() {
    if (isGameOver)
        return;
    isGameOver = true;
    platform::Trace::Emit("lose");
    onLose.Invoke();
}
