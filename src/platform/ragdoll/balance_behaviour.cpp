/*
 * Runs a small state machine inside the ragdoll master's step and turns its state into pin and
 * muscle multipliers before the master computes forces. Enabling hooks it into the master, and
 * Step then does the work. timer_ holds the time since the last change of state. While unpinned,
 * control runs the other way and the body's position moves the character.
 */
#include "platform/ragdoll/balance_behaviour.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ragdoll/ragdoll_master.h"

namespace platform {

void BalanceBehaviour::OnEnable() {
    if (RagdollMaster* m = master.get())
        m->balance_ = this;
}

void BalanceBehaviour::OnDisable() {
    // Another behaviour may have taken the slot since, and its weights must then be left alone.
    if (RagdollMaster* m = master.get(); m && m->balance_ == this) {
        m->balance_ = nullptr;
        m->SetBehaviourWeights(1, 1);
    }
}

void BalanceBehaviour::SetState(BalanceState s) {
    if (s == state_)
        return;
    BalanceState was = state_;
    state_ = s;
    // State and timer are set before the events, so a handler already sees the new state.
    timer_ = 0;
    if (s == BalanceState::Unpinned && was != BalanceState::Unpinned)
        onLoseBalance.Invoke();
    if (s == BalanceState::Puppet && was != BalanceState::Puppet)
        onRegainBalance.Invoke();
}

bool BalanceBehaviour::FollowRagdoll(RagdollMaster& m, float reach) {
    Transform* root = m.targetRoot();
    if (m.muscles().empty() || !root)
        return false;
    Rigidbody* pelvis = m.muscles()[0].rigidbody.get();
    if (!pelvis)
        return false;
    Vec3 p = pelvis->position();
    RaycastHit hit;
    bool ground = PhysicsWorld::Get().Raycast(p, {0, -1, 0}, reach, hit, groundLayers);
    // Without ground the height comes from the pelvis: at 1.5 with pelvisHeight 0.55 the root goes
    // to 0.95.
    float y = ground ? hit.point.y + groundClearance : p.y - pelvisHeight;
    root->SetPosition({p.x, y, p.z});
    return ground;
}

void BalanceBehaviour::Step(RagdollMaster& m, float dt) {
    timer_ += dt;
    const bool alive = m.state() == RagdollState::Alive;
    Rigidbody* pelvis = m.muscles().empty() ? nullptr : m.muscles()[0].rigidbody.get();
    switch (state_) {
        case BalanceState::Puppet:
            m.SetBehaviourWeights(1, 1);
            if (alive && m.mode() == RagdollMode::Active && m.PositionError(0) > knockOutDistance)
                SetState(BalanceState::Unpinned);
            break;
        case BalanceState::Unpinned: {
            m.SetBehaviourWeights(0, unpinnedMuscleWeight);
            bool nearGround = FollowRagdoll(m, pelvisHeight * 2.0f);
            float speed = pelvis ? pelvis->velocity().Length() : 0;
            if (alive && nearGround && timer_ >= minUnpinnedTime && speed < maxGetUpVelocity) {
                state_ = BalanceState::GetUp;
                timer_ = 0;
            }
            break;
        }
        case BalanceState::GetUp: {
            float k = getUpTime > 0 ? std::min(1.0f, timer_ / getUpTime) : 1.0f;
            // Smoothstep eases both ends: k = 0.25 gives s of about 0.16, and a muscle weight of
            // 0.3 rises to about 0.41.
            float s = k * k * (3 - 2 * k);
            m.SetBehaviourWeights(s, unpinnedMuscleWeight + (1 - unpinnedMuscleWeight) * s);
            if (k >= 1)
                SetState(BalanceState::Puppet);
            break;
        }
    }
}

}  // namespace platform
