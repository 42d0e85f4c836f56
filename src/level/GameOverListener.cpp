#include "level/GameOverListener.h"

#include "level/AnalyticsEventSender.h"
#include "level/LevelManager.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "save/GameSaver.h"

void GameOverListener::OnFirstFrame() {
    auto save = GameSaver::Save();
    if (save->TutorialCompleted)
        AnalyticsEventSender::LevelStarted(save->CurrLevelView, LevelManager::AttemtsCount());
}

void GameOverListener::ShowWindow(const Brimwell::UserInterfaceManager::WindowDataRef& window) {
    // The window manager reports an empty descriptor itself; without a manager the outcome is
    // still settled, and the log says what could not be shown.
    if (auto* c = controller.get())
        c->SetWindow(window, true);
    else
        platform::Log::Error("GameOverListener '" + sceneObject().name() +
                             "': no window manager (field 'controller') to show " +
                             (window ? window.path : std::string("the result window")));
}

void GameOverListener::LoseGame() {
    if (gameIsOver)
        return;
    ShowWindow(loseWindow);
    gameIsOver = true;
    platform::Trace::Emit("lose");
    onLose.Invoke();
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
    auto save = GameSaver::Save();
    if (save->TutorialCompleted)
        AnalyticsEventSender::LevelCompleted(save->CurrLevelView, LevelManager::AttemtsCount());
}
