/*
 * Drives particle effects in fixed steps and checks how many particles live, where they go and
 * when playback ends. Most tests build an effect with Make, set its fields, call Play and then
 * advance it with Run, so no engine frame is involved; the last one leaves the stepping to engine
 * frames. Fields have to be set before Play, because a burst is born inside that call. Several
 * expected numbers come from the component's defaults, so changing a default can break tests that
 * never mention it.
 */
#include <gtest/gtest.h>
#include <cmath>

#include "platform/core/random.h"
#include "platform/particles/particle_effect.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class ParticlesTest : public testing_support::EngineFixture {
  protected:
    // Lifetime variation is zeroed so that particles born together die on the same step, which
    // makes exact counts possible. Other fields keep their defaults.
    ParticleEffect* Make(uint32_t seed = 7) {
        auto* e = engine().CreateObject("Effect")->AddComponent<ParticleEffect>();
        e->seed = seed;
        e->lifetimeVariation = 0;
        return e;
    }
    // Rounds to whole steps: 0.95 s gives 57 and 0.1 s gives 6. Truncating instead could lose a
    // step when the float division lands just under a whole number.
    static void Run(ParticleEffect& e, float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i)
            e.Simulate(kDt);
    }
};

TEST_F(ParticlesTest, SameSeedSameParticlesAndGameRandomnessUntouched) {
    // Records the first three values of the shared generator, then rewinds it. If an effect drew
    // from that generator, the values read at the end would no longer match.
    Random::InitState(99);
    float expected[3] = {Random::value(), Random::value(), Random::value()};
    Random::InitState(99);

    ParticleEffect* a = Make(5);
    ParticleEffect* b = Make(5);
    ParticleEffect* c = Make(6);
    for (ParticleEffect* e : {a, b, c}) {
        e->radius = 0.5f;
        e->gravity = 9.81f;
        e->rate = 40;
        e->Play();
        Run(*e, 0.5f);
    }
    // Has to be an ASSERT: the loop below indexes b with a's count.
    ASSERT_EQ(a->particleCount(), b->particleCount());
    ASSERT_GT(a->particleCount(), 20);
    bool differs = false;
    for (int i = 0; i < a->particleCount(); ++i) {
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position) << i;
        EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity) << i;
        differs = differs || !(a->particles()[i].position == c->particles()[i].position);
    }
    EXPECT_TRUE(differs) << "another seed gives another effect";
    for (float e : expected)
        EXPECT_EQ(Random::value(), e);
}

TEST_F(ParticlesTest, BurstDiesAfterItsLifetimeAndPlayingEnds) {
    ParticleEffect* e = Make();
    e->burstCount = 12;
    e->lifetime = 1;
    e->duration = 0.5f;
    EXPECT_FALSE(e->isPlaying());
    e->Play();
    EXPECT_TRUE(e->isPlaying());
    // The burst is out as soon as Play returns, before any Simulate. The count staying at 12 also
    // needs the default rate to emit nothing.
    EXPECT_EQ(e->particleCount(), 12);
    Run(*e, 0.95f);
    EXPECT_EQ(e->particleCount(), 12);
    EXPECT_FALSE(e->isEmitting()) << "the half-second cycle is over";
    EXPECT_TRUE(e->isPlaying()) << "particles are still out";
    // Six more steps bring the age to 63/60 = 1.05 s, just past the lifetime of 1 s.
    Run(*e, 0.1f);
    EXPECT_EQ(e->particleCount(), 0);
    EXPECT_FALSE(e->isPlaying());
}

TEST_F(ParticlesTest, StopEndsEmissionAndLetsParticlesLiveOut) {
    ParticleEffect* e = Make();
    e->burstCount = 0;
    e->rate = 60;
    e->looping = true;
    e->lifetime = 0.5f;
    e->Play();
    Run(*e, 2);
    // Steady state is rate × lifetime, 60 × 0.5 = 30, with one of slack for a birth or death on
    // the step's edge. Looping keeps emission going for the whole 2 s.
    EXPECT_NEAR(e->particleCount(), 30, 1);
    e->Stop();
    // After Stop this is false at once, even with particles still out, unlike an effect whose
    // cycle simply ran out.
    EXPECT_FALSE(e->isPlaying());
    int out = e->particleCount();
    e->Simulate(kDt);
    EXPECT_LE(e->particleCount(), out) << "no new particles";
    Run(*e, 0.5f);
    EXPECT_EQ(e->particleCount(), 0);

    e->Play();
    Run(*e, 0.2f);
    // Passing true also removes the live particles, with no further step needed.
    e->Stop(true);
    EXPECT_EQ(e->particleCount(), 0);
}

TEST_F(ParticlesTest, EmissionByRateBurstsPerCycleAndTheCountIsBounded) {
    ParticleEffect* rate = Make();
    rate->burstCount = 0;
    rate->rate = 30;
    // Longer than the 2 s run, so no death hides how many were emitted.
    rate->lifetime = 5;
    rate->Play();
    Run(*rate, 2);  // one one-second cycle, not looping
    EXPECT_NEAR(rate->particleCount(), 30, 1);

    ParticleEffect* loop = Make();
    loop->burstCount = 5;
    loop->looping = true;
    loop->duration = 0.5f;
    loop->lifetime = 10;
    loop->Play();
    Run(*loop, 1.2f);
    EXPECT_EQ(loop->particleCount(), 15) << "bursts at 0, 0.5 and 1.0 s";
    // Play on a running effect keeps the 15 live particles and adds a burst of 5.
    loop->Play();
    EXPECT_EQ(loop->particleCount(), 20) << "each Play gives its burst";

    ParticleEffect* capped = Make();
    capped->burstCount = 500;
    capped->maxParticles = 64;
    capped->Play();
    capped->Play();
    EXPECT_EQ(capped->particleCount(), 64);

    ParticleEffect* flood = Make();
    flood->burstCount = 0;
    flood->maxParticles = 1 << 30;
    // One step asks for about 1.7e28 particles, far beyond an int, so the amount must be bounded
    // before it is used as a count. The limit holds although maxParticles allows more.
    flood->rate = 1e30f;
    flood->Play();
    flood->Simulate(kDt);
    EXPECT_EQ(flood->particleCount(), ParticleEffect::kParticleLimit);
}

TEST_F(ParticlesTest, ParticlesLeaveInsideTheConeAndFallUnderGravity) {
    ParticleEffect* e = Make();
    e->transform().SetPosition({1, 2, 3});
    e->transform().SetRotation(Quat::AngleAxis(90, Vec3::Right()));  // up turns to +z
    e->spread = 20;
    e->burstCount = 200;
    e->speedVariation = 0;
    e->Play();
    for (const Particle& p : e->particles()) {
        EXPECT_EQ(p.position, Vec3(1, 2, 3));
        // 4 is the default start speed, exact because the variation is zero.
        EXPECT_NEAR(p.velocity.Length(), 4, 1e-4f);
        EXPECT_GE(Dot(p.velocity.Normalized(), Vec3(0, 0, 1)), std::cos(20 * kDeg2Rad) - 1e-5f);
    }

    ParticleEffect* jet = Make();
    jet->spread = 0;
    jet->burstCount = 1;
    jet->startSpeed = 10;
    jet->speedVariation = 0;
    jet->gravity = 10;
    jet->lifetime = 5;
    jet->startSize = 1;
    jet->endSize = 0;
    jet->Play();
    Run(*jet, 1);
    const Particle& p = jet->particles().at(0);
    // Closed form for 1 s: 10 up less 5 of fall. Stepping at 1/60 s can shift the height by about
    // 0.083, which the tolerance covers.
    EXPECT_NEAR(p.position.y, 10 * 1 - 0.5f * 10 * 1, 0.1f);
    EXPECT_NEAR(p.velocity.y, 0, 1e-3f);
    // Age 1 of 5 is a fifth of the way from size 1 to 0, hence 0.8.
    EXPECT_NEAR(p.size, 0.8f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.8f, 1e-3f) << "fades toward the end colour";
}

TEST_F(ParticlesTest, FrameHookSimulatesAndPlayOnAwakePlaysWhenEnabled) {
    SceneObject* o = engine().CreateObject("Confetti");
    // Inactive while the component is added, so playOnAwake is already set when the object is
    // first enabled.
    o->SetActive(false);
    auto* e = o->AddComponent<ParticleEffect>();
    e->playOnAwake = true;
    e->lifetime = 0.5f;
    e->lifetimeVariation = 0;
    EXPECT_FALSE(e->isPlaying());
    o->SetActive(true);
    EXPECT_TRUE(e->isPlaying());
    // Nothing calls Simulate here, so only the frames can age the particles. The 20 expected next
    // is the default burst, not one particle per frame.
    Frames(20);
    EXPECT_EQ(e->particleCount(), 20);
    Frames(15);
    EXPECT_EQ(e->particleCount(), 0);
}

}  // namespace
