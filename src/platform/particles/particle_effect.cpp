/*
 * Runs an emitter over a flat list of particles. OnFrame passes the frame's time to Simulate,
 * which ages, moves and removes the living before it emits new ones, so a particle is first moved
 * in the step after its birth. Play and Stop set the emission state that Simulate reads. Emission
 * draws its random numbers from one generator, so the number and order of draws in Emit decide
 * whether a seeded run repeats.
 */
#include "platform/particles/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace platform {

namespace {
// splitmix64: small, fast and the same on every platform.
uint64_t Next(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Color Mix(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
}  // namespace

void ParticleEffect::Reseed(uint32_t newSeed) {
    uint64_t s = newSeed != 0 ? newSeed : static_cast<uint64_t>(GetInstanceID());
    rng_ = s * 0x2545F4914F6CDD1Dull + 1;
    seeded_ = true;
}

float ParticleEffect::NextFloat() {
    // Seeding waits for the first draw, so a `seed` assigned before then is used; a later change
    // needs a call to Reseed.
    if (!seeded_)
        Reseed(seed);
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is
    // 16777215/16777216 and never rounds up to 1.
    return static_cast<float>(Next(rng_) >> 40) * (1.0f / 16777216.0f);
}

void ParticleEffect::Play() {
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    Emit(burstCount);
}

void ParticleEffect::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear)
        Clear();
}

void ParticleEffect::Clear() {
    particles_.clear();
}

void ParticleEffect::Emit(int count) {
    // Room turns negative when maxParticles is lowered below the living count; the check below
    // then emits nothing.
    int room = std::clamp(maxParticles, 0, kParticleLimit) - particleCount();
    count = std::min(count, room);
    if (count <= 0)
        return;
    const Transform& t = transform();
    Vec3 origin = t.position();
    Vec3 axis = (t.rotation() * direction).Normalized();
    if (axis.LengthSquared() == 0)
        axis = t.up();
    // Any two directions at right angles to the axis.
    Vec3 side = std::fabs(axis.y) < 0.9f ? Cross(axis, Vec3::Up()).Normalized()
                                         : Cross(axis, Vec3::Right()).Normalized();
    Vec3 other = Cross(axis, side);
    float cosSpread = std::cos(std::clamp(spread, 0.0f, 180.0f) * kDeg2Rad);

    for (int i = 0; i < count; ++i) {
        Particle p;
        // Uniform over the cone's cap: cos(theta) uniform between 1 and cos(spread).
        float cosTheta = Lerp(1.0f, cosSpread, NextFloat());
        float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        float phi = 2 * kPi * NextFloat();
        Vec3 dir = axis * cosTheta + side * (sinTheta * std::cos(phi)) +
                   other * (sinTheta * std::sin(phi));
        // With speed 4 and variation 0.3 this ranges from 2.8 to 5.2.
        float speed = startSpeed * (1 + speedVariation * (2 * NextFloat() - 1));
        p.velocity = dir * speed;
        p.position = origin;
        if (radius > 0) {
            // Uniform in the ball: a random direction and the cube root of a uniform radius.
            float z = 2 * NextFloat() - 1;
            float a = 2 * kPi * NextFloat();
            float rr = std::sqrt(std::max(0.0f, 1 - z * z));
            // Half the radius encloses an eighth of the volume, so a draw of 0.125 maps to 0.5.
            float r = radius * std::cbrt(NextFloat());
            p.position += Vec3{rr * std::cos(a), z, rr * std::sin(a)} * r;
        }
        // The floor keeps age / lifetime finite when the authored lifetime is zero or negative.
        p.lifetime = std::max(1e-3f, lifetime * (1 + lifetimeVariation * (2 * NextFloat() - 1)));
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleEffect::Simulate(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0))
        return;
    // Age and move what is out; the dead go (order kept, so a run repeats exactly).
    float keep = std::max(0.0f, 1 - drag * dt);
    std::erase_if(particles_, [&](Particle& p) {
        p.age += dt;
        if (p.age >= p.lifetime)
            return true;
        p.velocity.y -= gravity * dt;
        // Drag 2 over 0.1 s keeps 0.8 of the velocity; the floor at zero makes a long step stop
        // the particle, not reverse it.
        p.velocity *= keep;
        p.position += p.velocity * dt;
        float life = p.age / p.lifetime;
        p.size = Lerp(startSize, endSize, life);
        p.color = Mix(startColor, endColor, life);
        return false;
    });

    if (emitting_) {
        // A cycle of zero length would give zero spans, and a looping effect would never leave the
        // loop.
        float cycle = std::max(duration, 1e-3f);
        float remaining = dt;
        // Walk through cycle ends inside this step: each looping cycle starts with its burst.
        while (emitting_ && remaining > 0) {
            // With a cycle of 1 s at 0.9 and a step of 0.25, 0.1 closes the cycle and 0.15 runs in
            // the next.
            float span = std::min(remaining, cycle - cycleTime_);
            // Owed particles beyond the limit are dropped, which also keeps the cast defined.
            emitDebt_ = std::min(emitDebt_ + std::max(0.0f, rate) * span,
                                 static_cast<float>(kParticleLimit));
            // At rate 30 a step of 0.05 owes 1.5: one is emitted and 0.5 carries over.
            int n = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(n);
            Emit(n);
            cycleTime_ += span;
            remaining -= span;
            if (cycleTime_ + 1e-6f >= cycle) {
                if (looping) {
                    cycleTime_ = 0;
                    Emit(burstCount);
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty())
        playing_ = false;
}

void ParticleEffect::OnEnable() {
    if (playOnAwake)
        Play();
}

void ParticleEffect::OnFrame() {
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace platform
