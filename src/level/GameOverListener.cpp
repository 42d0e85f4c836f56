/*
 * Ends a level once: each outcome checks gameIsOver, shows its window, sets the flag, then raises
 * the static event, the authored event and the analytics report in that order. Start and
 * completion are reported only once the tutorial is completed, while a loss is reported
 * regardless.
 */
#include "level/GameOverListener.h"

#include "level/AnalyticsEventSender.h"
#include "level/LevelManager.h"
#include "platform/core/trace.h"
#include "save/GameSaver.h"

void GameOverListener::OnFirstFrame() {
    auto save = GameSaver::Save();
    if (save->TutorialCompleted)
        AnalyticsEventSender::LevelStarted(save->CurrLevelView, LevelManager::AttemtsCount());
}

void GameOverListener::ShowWindow(const Brimwell::UserInterfaceManager::WindowDataRef& window) {
    // The window manager reports an empty descriptor itself. A scene without a window manager
    // still settles its outcome (the playground has none).
    if (auto* c = controller.get())
        c->SetWindow(window, true);
}

void GameOverListener::LoseGame() {
    if (gameIsOver)
        return;
    ShowWindow(loseWindow);
    gameIsOver = true;
    platform::Trace::Emit("lose");
    // The flag is already set, so a handler that calls WinGame or LoseGame returns at once.
    onLose.Invoke();
    onLoseEvent.Invoke();
    AnalyticsEventSender::LevelFailed(GameSaver::Save()->CurrLevelView,
                                      LevelManager::AttemtsCount());
}

void GameOverListener::WinGame() {
    if (gameIsOver)
        return;
    ShowWindow(winWindow);
    gameIsOver = true;
    platform::Trace::Emit("win");
    onWin.Invoke();
    onWinEvent.Invoke();
    // Read after the win events, so what their handlers have changed in the save by then shows in
    // the report.
    auto save = GameSaver::Save();
    if (save->TutorialCompleted)
        AnalyticsEventSender::LevelCompleted(save->CurrLevelView, LevelManager::AttemtsCount());
}
