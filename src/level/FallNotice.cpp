/*
 * Looks for the player each frame until one exists, records its starting height, then turns the
 * notice on when it drops far enough. Nothing here hides the notice again.
 */
#include "level/FallNotice.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "player/PlayerMovement.h"

void FallNotice::OnFrame() {
    if (!started) {
        auto* p = sceneObject().engine().FindObjectOfType<PlayerMovement>();
        if (!p)
            return;
        player = p;
        startY = p->transform().position().y;
        started = true;
    }
    PlayerMovement* p = player.get();
    platform::SceneObject* n = notice.get();
    if (!p || !n || p->IsWin())
        return;
    float y = p->transform().position().y;
    // The lower of root and pelvis counts: from a start of 0 with depth 1.5, a pelvis at -1.6 is
    // enough even if the root stays at 0.
    if (const platform::Transform* pelvis = p->Pelvis())
        y = std::min(y, pelvis->position().y);
    if (y < startY - depth && !n->activeSelf())
        n->SetActive(true);
}
