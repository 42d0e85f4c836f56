/*
 * Compares the movement's ground and grab states with those of the last frame to spot releases and
 * landings, and takes the matching effect from the pool. Air time and fall speed build up during a
 * flight and decide whether a landing raises dust and which kind. The hit flash comes separately,
 * from the lose event.
 */
#include "effects/PlayerEffects.h"

#include <algorithm>

#include "effects/PooledEffect.h"
#include "level/GameOverListener.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "player/PlayerMovement.h"

using platform::Vec3;

void PlayerEffects::OnEnable() {
    GameOverListener::onLose.Subscribe(this, &PlayerEffects::OnLose);
}

void PlayerEffects::OnDisable() {
    GameOverListener::onLose.Unsubscribe(this, &PlayerEffects::OnLose);
}

Vec3 PlayerEffects::PelvisPosition() const {
    const PlayerMovement* m = movement.get();
    if (!m)
        return transform().position();
    const platform::Transform* p = m->Pelvis();
    return p ? p->position() : m->transform().position();
}

platform::SceneObject* PlayerEffects::Spawn(const Brimwell::ObjectPool::PoolableObjectDataRef& data,
                                            Vec3 at) {
    auto* p = pool.get();
    if (!p || !data)
        return nullptr;
    return p->GetObject(data, at);
}

void PlayerEffects::OnFrame() {
    PlayerMovement* m = movement.get();
    if (!m || !m->enabled() || !m->IsRunning())
        return;
    const bool ground = m->IsGround();
    const bool grabbing = m->IsGrabbing();
    // True only in the frame of a release, so each one starts a single trail.
    if (grabbing != wasGrabbing && !grabbing) {
        if (auto* o = Spawn(whoosh, PelvisPosition()))
            if (auto* e = o->GetComponent<PooledEffect>())
                if (m->Pelvis())
                    e->Follow(m->Pelvis());
    }
    if (!ground) {
        airTime += platform::Time::deltaTime();
        // Starts from 0 and keeps the largest value, so rising adds nothing and the speed survives
        // until the landing frame.
        if (const platform::Rigidbody* pelvis = m->pelvis.get())
            fallSpeed = std::max(fallSpeed, -pelvis->velocity().y);
    } else if (!wasGround && !grabbing) {
        // With the default of 0.25, a hop of 0.1 seconds raises no dust but still resets the
        // counters.
        if (airTime >= minAirTime) {
            Vec3 at = PelvisPosition();
            // The puff sits below the pelvis, at the height of the movement object.
            at.y = m->transform().position().y;
            Spawn(fallSpeed >= hardLandingSpeed && hardDust ? hardDust : dust, at);
        }
        airTime = 0;
        fallSpeed = 0;
    }
    if (ground || grabbing) {
        // A grab ends the flight, so what was gathered before it does not count toward the next
        // landing.
        airTime = grabbing ? 0 : airTime;
        fallSpeed = grabbing ? 0 : fallSpeed;
    }
    // Stored last, since the tests above need the previous frame's values.
    wasGround = ground;
    wasGrabbing = grabbing;
}

void PlayerEffects::OnLose() {
    Spawn(hit, PelvisPosition());
}
