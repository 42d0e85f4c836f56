// Keeps the active ragdoll on its feet, or lets it fall: while pinned it watches how far the
// pelvis strays from its bone and loses balance past `knockOutDistance`; unpinned, the ragdoll
// is limp and the animated character follows it; once the pelvis is slower than
// `maxGetUpVelocity` on ground the ragdoll gets up and regains balance.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"

namespace platform {

class RagdollMaster;

enum class BalanceState { Puppet = 0, Unpinned = 1, GetUp = 2 };

class BalanceBehaviour : public Component {
  public:
    /// Raised when balance is lost (knocked over, or switched to Unpinned).
    Event<> onLoseBalance;
    /// Raised when the ragdoll stands again after getting up.
    Event<> onRegainBalance;

    BalanceState state() const { return state_; }
    /// Switching to Unpinned from any other state raises onLoseBalance.
    void SetState(BalanceState s);

    float maxGetUpVelocity = 0.4f;  ///< pelvis speed below which it may get up, units/s
    float knockOutDistance = 1.0f;  ///< pelvis error that loses balance, units
    float minUnpinnedTime = 0.6f;   ///< seconds limp before getting up
    float getUpTime = 0.5f;         ///< seconds of blending pins back in
    float unpinnedMuscleWeight = 0.3f;
    float pelvisHeight = 0.55f;  ///< pelvis above the character's feet when standing
    /// Gap left between the ground and the character put under the ragdoll (the capsule's skin).
    float groundClearance = 0.08f;
    LayerMask groundLayers = kAllLayers;

    Ref<RagdollMaster> master;

    void OnEnable() override;
    void OnDisable() override;
    bool ReceivesFrameHooks() const override { return false; }

    template <class V>
    void Reflect(V& v) {
        v("master", master);
        v("maxGetUpVelocity", maxGetUpVelocity);
        v("knockOutDistance", knockOutDistance);
        v("minUnpinnedTime", minUnpinnedTime);
        v("getUpTime", getUpTime);
        v("unpinnedMuscleWeight", unpinnedMuscleWeight);
        v("pelvisHeight", pelvisHeight);
        v("groundClearance", groundClearance);
        v("groundLayers", groundLayers);
    }

  private:
    friend class RagdollMaster;
    /// Called by the master at the start of its step.
    void Step(RagdollMaster& m, float dt);
    /// Puts the character under the pelvis; true when ground lies within `reach` below.
    bool FollowRagdoll(RagdollMaster& m, float reach);

    BalanceState state_ = BalanceState::Puppet;
    float timer_ = 0;
};

}  // namespace platform
