/*
 * The finish camera is switched off on the first frame; Trigger later runs camera, save, authored
 * calls and effects in that order.
 */
#include "level/WinnableTile.h"

#include "platform/core/scene_object.h"
#include "platform/core/trace.h"
#include "save/GameSaver.h"

void WinnableTile::OnFirstFrame() {
    if (auto* c = cam.get())
        c->sceneObject().SetActive(false);
}

void WinnableTile::Trigger() {
    platform::Trace::Emit("finish");
    if (auto* c = cam.get())
        c->sceneObject().SetActive(true);
    // Set before SaveChanged so that this save includes it.
    GameSaver::Save()->TutorialCompleted = true;
    GameSaver::SaveChanged();
    onFinish.Invoke();
    StartRoutine(PlayEffects());
}

platform::Routine WinnableTile::PlayEffects() {
    // Copied: the list is authored and may not change under the routine.
    auto list = effects;
    for (auto& effect : list) {
        if (auto* e = effect.get())
            e->Play();
        // An empty entry still takes its wait.
        co_await platform::WaitSeconds(delay);
    }
}
