#include "level/TileTrigger.h"

#include "level/WinnableTile.h"
#include "platform/core/engine.h"
#include "platform/core/trace.h"
#include "platform/physics/collider.h"
#include "player/PlayerMovement.h"
#include "player/TagsHolder.h"

void TileTrigger::OnTriggerEnter(platform::Collider& other) {
    if (isWin)
        return;
    if (auto* finish = other.sceneObject().GetComponent<WinnableTile>()) {
        if (PlayerMovement* m = movement.get())
            m->Win();
        finish->Trigger();
        isWin = true;
        return;
    }
    if (other.CompareTag(TagsHolder::RELOAD_LEVEL)) {
        // Straight back into the same level, past the level manager.
        platform::Trace::Emit("reload");
        auto& engine = sceneObject().engine();
        engine.LoadScene(engine.activeScene().buildIndex);
    }
}

void WinnableTile::OnFirstFrame() {
    if (auto* c = cam.get())
        c->sceneObject().SetActive(false);
}

void WinnableTile::Trigger() {
    if (auto* c = cam.get())
        c->sceneObject().SetActive(true);
}
