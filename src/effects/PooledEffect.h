// A short-lived effect object served by the object pool (a dust puff, a hit flash, a trail,
// confetti): each time the pool hands it out it plays its particle effects, may follow a
// target while it lives, and goes back to its pool after `lifetime` seconds of game time.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/math/vec.h"
#include "platform/particles/particle_effect.h"

class PooledEffect : public platform::Component {
  public:
    /// Plays the effects and starts the way back to the pool.
    void OnEnable() override;
    /// Keeps to the target, while there is one.
    void OnFrame() override;

    /// Follows `target` (at its position plus `offset`, world units) until it goes back to the
    /// pool; a target destroyed meanwhile leaves it where it is.
    void Follow(platform::Transform* target, platform::Vec3 offset = {});

    template <class V>
    void Reflect(V& v) {
        v("lifetime", lifetime);
        v("effects", effects);
    }

    float Lifetime() const { return lifetime; }

  private:
    platform::Routine ReturnLater();
    void Return();

    /// Seconds of game time from hand-out to return; covers the longest particle's life.
    float lifetime = 1;
    /// Played, in order, each time the object is handed out.
    std::vector<platform::Ref<platform::ParticleEffect>> effects;
    platform::Ref<platform::Transform> target;
    platform::Vec3 offset{};
};
