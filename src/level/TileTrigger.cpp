#include "level/TileTrigger.h"

#include "level/CameraController.h"
#include "level/CameraTypeHolder.h"
#include "level/WinnableTile.h"
#include "platform/core/engine.h"
#include "platform/core/trace.h"
#include "platform/physics/collider.h"
#include "player/PlayerMovement.h"
#include "player/TagsHolder.h"

void TileTrigger::OnTriggerEnter(platform::Collider& other) {
    if (isWin)
        return;
    // Three independent checks, in this order, on the entered object only.
    platform::SceneObject& o = other.sceneObject();
    if (auto* holder = o.GetComponent<CameraTypeHolder>())
        if (CameraController* c = cameraController.get())
            c->SetCamera(*holder);
    if (auto* finish = o.GetComponent<WinnableTile>()) {
        if (PlayerMovement* m = movement.get())
            m->Win();
        finish->Trigger();
        isWin = true;
    }
    if (other.CompareTag(TagsHolder::RELOAD_LEVEL)) {
        // Straight back into the same level, past the level manager.
        platform::Trace::Emit("reload");
        auto& engine = sceneObject().engine();
        engine.LoadScene(engine.activeScene().buildIndex);
    }
}
