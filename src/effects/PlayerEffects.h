// The hamster's feedback effects, taken from the object pool: a dust puff where it lands after
// a flight (a bigger one on a hard landing), a whoosh trail that follows it from each release,
// and a hit flash where it dies. It watches the movement component; it changes nothing in it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/di/container.h"
#include "platform/math/vec.h"
#include "player/PlayerMovement.h"
#include "pool/ObjectPool/ObjectPoolController.h"
#include "pool/ObjectPool/PoolableObjectData.h"

class PlayerEffects : public platform::Component {
  public:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void InjectFields(platform::Injector& in) override {
        pool = in.container().TryResolve<Brimwell::ObjectPool::ObjectPoolController>();
    }

    /// The level is lost: the hit flash at the pelvis.
    void OnLose();

    template <class V>
    void Reflect(V& v) {
        v("movement", movement);
        v("dust", dust);
        v("hardDust", hardDust);
        v("whoosh", whoosh);
        v("hit", hit);
        v("minAirTime", minAirTime);
        v("hardLandingSpeed", hardLandingSpeed);
    }

    /// Code set-up (scenes inject it).
    void SetPool(Brimwell::ObjectPool::ObjectPoolController* p) { pool = p; }

  private:
    platform::SceneObject* Spawn(const Brimwell::ObjectPool::PoolableObjectDataRef& data,
                                 platform::Vec3 at);
    platform::Vec3 PelvisPosition() const;

    platform::Ref<PlayerMovement> movement;
    Brimwell::ObjectPool::PoolableObjectDataRef dust, hardDust, whoosh, hit;
    /// Seconds off the ground before touching it again counts as a landing.
    float minAirTime = 0.25f;
    /// Falling speed (world units per second) at which a landing is hard.
    float hardLandingSpeed = 5;

    platform::Ref<Brimwell::ObjectPool::ObjectPoolController> pool;
    bool wasGround = true;
    bool wasGrabbing = false;
    float airTime = 0;
    float fallSpeed = 0;  // the fastest downward speed of the pelvis in this flight
};
