// A particle effect: bursts and streams of small billboards (sparks, confetti, dust) emitted
// from its object, simulated here as plain data each frame and drawn by the renderer from
// particles(). Each effect has its own seeded generator, so effects never disturb the game's
// random sequence and a run repeats exactly.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/debug/gizmos.h"  // Color
#include "platform/math/vec.h"

namespace platform {

struct Particle {
    Vec3 position;  // world
    Vec3 velocity;  // world units per second
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;  // world units, the billboard's edge
    Color color;
};

class ParticleEffect : public Component {
  public:
    // ---- authored --------------------------------------------------------------------
    /// Plays each time the component becomes enabled on an active object.
    bool playOnAwake = false;
    /// Seconds of one emission cycle.
    float duration = 1;
    /// Repeats the cycle (with its burst) until stopped.
    bool looping = false;
    /// Particles emitted at the start of each cycle.
    int burstCount = 20;
    /// Particles per second during the cycle.
    float rate = 0;
    /// Seconds a particle lives, varied by +-`lifetimeVariation` (a fraction, 0..1).
    float lifetime = 1;
    float lifetimeVariation = 0.2f;
    /// World units per second at emission, varied by +-`speedVariation` (a fraction).
    float startSpeed = 4;
    float speedVariation = 0.3f;
    /// Emission direction in the object's axes, and the cone's half angle in degrees around it
    /// (0: a straight jet, 90: a hemisphere, 180: every way).
    Vec3 direction{0, 1, 0};
    float spread = 30;
    /// Particles start anywhere within this distance of the object (0: at its position).
    float radius = 0;
    /// Downward acceleration in world units per second squared (9.81 falls like a stone).
    float gravity = 0;
    /// Fraction of speed lost per second.
    float drag = 0;
    /// Colour and size at birth and at death, blended over each particle's life.
    Color startColor;
    Color endColor{1, 1, 1, 0};
    float startSize = 0.15f;
    float endSize = 0.05f;
    /// At most this many particles live at once (and never more than kParticleLimit);
    /// emission beyond it is dropped.
    int maxParticles = 256;
    static constexpr int kParticleLimit = 100000;
    /// Seed of this effect's generator; 0 takes one from the object's instance id.
    uint32_t seed = 0;
    /// Simulates on real time (UI effects while the game is paused).
    bool useUnscaledTime = false;

    template <class V>
    void Reflect(V& v) {
        v("playOnAwake", playOnAwake);
        v("duration", duration);
        v("looping", looping);
        v("burstCount", burstCount);
        v("rate", rate);
        v("lifetime", lifetime);
        v("lifetimeVariation", lifetimeVariation);
        v("startSpeed", startSpeed);
        v("speedVariation", speedVariation);
        v("direction", direction);
        v("spread", spread);
        v("radius", radius);
        v("gravity", gravity);
        v("drag", drag);
        v("startColor", startColor);
        v("endColor", endColor);
        v("startSize", startSize);
        v("endSize", endSize);
        v("maxParticles", maxParticles);
        v("seed", seed);
        v("useUnscaledTime", useUnscaledTime);
    }

    /// Starts an emission cycle (with its burst) now. Playing again while playing starts a
    /// new cycle: every call gives its burst, and particles already out live on.
    void Play();
    /// Stops emitting; particles already out live out their lives unless `clear`.
    void Stop(bool clear = false);
    /// Removes every particle at once.
    void Clear();
    /// From Play until Stop, or until a non-looping cycle has ended and its last particle died.
    bool isPlaying() const { return playing_; }
    /// Within an emission cycle.
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// The living particles, for drawing. Valid until the next simulation step.
    const std::vector<Particle>& particles() const { return particles_; }

    /// Restarts the generator from `seed` (0: from the instance id).
    void Reseed(uint32_t newSeed);
    /// Simulates `dt` seconds. The frame hook calls it; tests may call it directly.
    void Simulate(float dt);

    void OnEnable() override;
    void OnFrame() override;

  private:
    float NextFloat();  // uniform in [0, 1)
    void Emit(int count);

    std::vector<Particle> particles_;
    uint64_t rng_ = 0;
    bool seeded_ = false;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;  // fractional particles owed to the rate
};

}  // namespace platform
