// The hamster's looks squash on a hard landing and spring back: flatter and wider for a moment,
// a little stretched on the way back, then at rest. It answers the run's "land" (the player's
// hamster back on the ground after a flight, with its downward speed) and only drives a
// LooksDeform, so the bodies, colliders and the simulation's course are what they would be
// without it. How hard a landing must be, how much it squashes and the squash's course over
// time are authored on the prefab.
#pragma once

#include "platform/animation/animation_curve.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/looks_deform.h"

class LandingSquash : public platform::Component {
  public:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    /// A landing at `speed` (world units per second, downward): squashes when it is hard.
    void Land(float speed);
    /// How much the looks flatten at the start of a landing at `speed` (0 for a soft one).
    float SquashFor(float speed) const;
    bool Squashing() const { return squashing; }

    template <class V>
    void Reflect(V& v) {
        v("looks", looks);
        v("pelvis", pelvis);
        v("hardLandingSpeed", hardLandingSpeed);
        v("squash", squash);
        v("squashPerSpeed", squashPerSpeed);
        v("maxSquash", maxSquash);
        v("curve", curve);
    }

  private:
    /// The deform of the looks to squash.
    platform::Ref<platform::LooksDeform> looks;
    /// The squash stays centred under it (on the ground under the pelvis); this object's own
    /// position (the character's feet) when not set.
    platform::Ref<platform::SceneObject> pelvis;
    /// Downward speed (world units per second) from which a landing squashes.
    float hardLandingSpeed = 10;
    /// Fraction of the height lost at a landing of exactly `hardLandingSpeed`...
    float squash = 0.2f;
    /// ... more for each unit per second faster...
    float squashPerSpeed = 0.01f;
    /// ... and at most this.
    float maxSquash = 0.4f;
    /// The squash's course against seconds from the landing, as a share of the full squash:
    /// 1 flattest, below 0 stretched; the looks are at rest from its last key on.
    platform::AnimationCurve curve = platform::AnimationCurve::Linear(0, 1, 0.3f, 0);

    bool squashing = false;
    double landedAt = 0;
    float amount = 0;
};
