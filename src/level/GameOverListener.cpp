#include "level/GameOverListener.h"

#include "platform/core/trace.h"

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
