/*
 * Triggers the win or lose animation on the level's outcome and, on a win, sinks the character and
 * brings it up at the finish tile. OnCreate finds the tile's target and subscribes to the static
 * outcome events, which outlive the component, so OnDestroy must unsubscribe. Without a target a
 * win only triggers the animation.
 */
#include "level/HamsterController.h"

#include "level/GameOverListener.h"
#include "level/WinnableTile.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/tween/tween.h"

using namespace platform;

void HamsterController::OnCreate() {
    anim = sceneObject().GetComponent<Animator>();
    if (auto* tile = sceneObject().engine().FindObjectOfType<WinnableTile>())
        winTarget = tile->HamsterTarget();
    if (!winTarget)
        Log::Error("HamsterController '" + name() + "': scene '" +
                   sceneObject().engine().activeScene().name +
                   "' has no WinnableTile with a hamsterTarget; the character stays where it is "
                   "on a win");
    GameOverListener::onWin.Subscribe(this, &HamsterController::OnWin);
    GameOverListener::onLose.Subscribe(this, &HamsterController::OnLose);
}

void HamsterController::OnDestroy() {
    GameOverListener::onWin.Unsubscribe(this, &HamsterController::OnWin);
    GameOverListener::onLose.Unsubscribe(this, &HamsterController::OnLose);
}

void HamsterController::OnWin() {
    if (auto* a = anim.get())
        a->SetTrigger(WIN);
    if (!winTarget)
        return;
    float half = movementDuration * 0.5f;
    // The callback may run after the character or target is destroyed; a Ref then yields null and
    // the rise is skipped, where a captured `this` would dangle.
    Ref<HamsterController> self(this);
    auto rise = [self, half] {
        HamsterController* h = self.get();
        Transform* target = h ? h->winTarget.get() : nullptr;
        if (!target)
            return;
        Vec3 p = target->position();
        // Jumps to below the target before rising: with target y 1 and riseDepth 3, it starts at
        // -2 and climbs to 1.
        h->transform().SetPosition({p.x, p.y - h->riseDepth, p.z});
        Tweens::MoveY(h->transform(), p.y, half);
    };
    // A character that already waits down out of sight has nothing to sink from: spending the
    // sink there would leave the finish empty for half the move.
    if (transform().position().y <= DOWN_Y_TARGET + riseDepth) {
        // If DOWN_Y_TARGET were -5 and riseDepth 2, a character at -3 or lower would rise at once.
        rise();
        return;
    }
    Tweens::MoveY(transform(), DOWN_Y_TARGET, half).OnComplete(rise);
}

void HamsterController::OnLose() {
    if (auto* a = anim.get())
        a->SetTrigger(LOSE);
}
