// On the hamster's body parts: the first touch of an obstacle in a level kills the hamster,
// once, however many parts touch.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

class PlayerMovement;

class ObstaclesCollision : public platform::Component {
  public:
    /// An obstacle has already been hit in this level (shared by every instance).
    static inline bool isDead = false;

    platform::Ref<PlayerMovement> movement;

    void OnFirstFrame() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    template <class V>
    void Reflect(V& v) {
        v("movement", movement);
    }
};
