/*
 * Measures the hamster's way along z and stretches the fill to match. The start and finish
 * positions are fixed in the first frame that finds both the player and the finish tile; until
 * then the fill is left alone.
 */
#include "level/LevelProgress.h"

#include <algorithm>

#include "level/WinnableTile.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "player/PlayerMovement.h"

void LevelProgress::OnFrame() {
    if (!started) {
        auto* p = sceneObject().engine().FindObjectOfType<PlayerMovement>();
        auto* finish = sceneObject().engine().FindObjectOfType<WinnableTile>();
        if (!p || !finish)
            return;
        player = p;
        startZ = p->transform().position().z;
        finishZ = finish->transform().position().z;
        started = true;
    }
    PlayerMovement* p = player.get();
    if (!p)
        return;
    // The capsule waits where a grab began while the ragdoll swings on: take the further one.
    float z = p->transform().position().z;
    if (const platform::Transform* pelvis = p->Pelvis())
        z = std::max(z, pelvis->position().z);
    float span = finishZ - startZ;
    // A span of zero or less counts as full and is never divided by. From 10 to 110, a hamster at
    // z 35 gives 25 / 100 = 0.25.
    float now = p->IsWin() || span <= 0 ? 1.0f : std::clamp((z - startZ) / span, 0.0f, 1.0f);
    fraction = std::max(fraction, now);
    if (platform::RectTransform* f = fill.get()) {
        f->SetAnchorMin({0, 0});
        f->SetAnchorMax({fraction, 1});
    }
}
