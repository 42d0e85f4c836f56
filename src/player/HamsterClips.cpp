// The hamster's procedural clips (idle, run, reach, hang, tumble, dance, win, lose). Angles follow
// the engine's pose: a negative x rotation swings a hanging limb forward, a positive one backward;
// a left arm lifts sideways with negative z, a right arm with positive z.
#include "player/HamsterClips.h"

#include <cmath>

#include "platform/animation/clip_library.h"
#include "platform/animation/pose.h"

using namespace platform;

namespace {

constexpr float kTau = 2 * kPi;

float Phase(float time, float length) {
    return kTau * time / length;
}
float Smooth(float t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}
float Pos(float x) {
    return x > 0 ? x : 0;
}

void Idle(float time, int, Pose& p) {
    float ph = Phase(time, 2.4f);
    float breath = std::sin(ph);
    p.Rotate(Bone::Spine, 2 + 1.5f * breath);
    p.Rotate(Bone::Head, -1.5f * breath, 4 * std::sin(ph * 0.5f));
    p.Rotate(Bone::UpperArmL, 2 * breath, 0, -6);
    p.Rotate(Bone::UpperArmR, 2 * breath, 0, 6);
    p.Rotate(Bone::LowerArmL, -12);
    p.Rotate(Bone::LowerArmR, -12);
    p.Offset(Bone::Pelvis, {0, 0.008f * breath, 0});
}

// One stride of each leg per cycle; variant 1 runs with both arms reaching up and forward.
void Run(float time, int variant, Pose& p) {
    float ph = Phase(time, 1.0f);
    float s = std::sin(ph), c = std::cos(ph);
    float bounce = std::cos(2 * ph);  // two a cycle: lowest (-1) as a foot lands
    // Left leg forward while s > 0; the knee folds most while that leg swings through.
    p.Rotate(Bone::UpperLegL, -44 * s);
    p.Rotate(Bone::UpperLegR, 44 * s);
    float kneeL = 12 + 62 * Pos(c), kneeR = 12 + 62 * Pos(-c);
    p.Rotate(Bone::LowerLegL, kneeL);
    p.Rotate(Bone::LowerLegR, kneeR);
    p.Rotate(Bone::FootL, -0.5f * kneeL + 12 * s);
    p.Rotate(Bone::FootR, -0.5f * kneeR - 12 * s);
    p.Rotate(Bone::Pelvis, 0, -8 * s, 4 * c);
    // Lean into the run and bob with each step; shoulders counter-twist the hips, the body
    // rocks side to side over the foot it stands on, the head nods and keeps looking ahead.
    p.Rotate(Bone::Spine, 12 + 4 * bounce, 12 * s, -5 * c);
    p.Rotate(Bone::Head, -10 - 5 * bounce, -6 * s, 3 * c);
    p.Offset(Bone::Pelvis, {0.015f * c, 0.06f * bounce, 0});
    if (variant == 1) {
        p.Rotate(Bone::UpperArmL, -150 + 12 * s, 0, -12 - 6 * bounce);
        p.Rotate(Bone::UpperArmR, -150 - 12 * s, 0, 12 + 6 * bounce);
        p.Rotate(Bone::LowerArmL, -10);
        p.Rotate(Bone::LowerArmR, -10);
        p.Rotate(Bone::HandL, -10);
        p.Rotate(Bone::HandR, -10);
    } else {
        // Arms pump against the legs: the left arm goes back while the left leg goes forward,
        // the forearm folding most as the arm swings forward.
        p.Rotate(Bone::UpperArmL, 55 * s, 0, -14);
        p.Rotate(Bone::UpperArmR, -55 * s, 0, 14);
        p.Rotate(Bone::LowerArmL, -60 - 35 * Pos(-s));
        p.Rotate(Bone::LowerArmR, -60 - 35 * Pos(s));
    }
}

// Off the ground with the pointer held: both arms up, legs dangling and kicking a little.
void Reach(float time, int, Pose& p) {
    float ph = Phase(time, 1.2f);
    float s = std::sin(ph);
    p.Rotate(Bone::UpperArmL, -165 + 5 * s, 0, -10);
    p.Rotate(Bone::UpperArmR, -165 - 5 * s, 0, 10);
    p.Rotate(Bone::LowerArmL, -8);
    p.Rotate(Bone::LowerArmR, -8);
    p.Rotate(Bone::HandL, -15);
    p.Rotate(Bone::HandR, -15);
    p.Rotate(Bone::Spine, -4);
    p.Rotate(Bone::Head, -14);
    p.Rotate(Bone::UpperLegL, -10 - 12 * s);
    p.Rotate(Bone::UpperLegR, -10 + 12 * s);
    p.Rotate(Bone::LowerLegL, 25 + 10 * s);
    p.Rotate(Bone::LowerLegR, 25 - 10 * s);
    p.Rotate(Bone::FootL, 20);
    p.Rotate(Bone::FootR, 20);
}

// Hanging by one hand (variant 0 the left, 1 the right): the body turns back over the held
// arm so the face looks at whoever follows behind, the free arm waves, the legs swing and kick
// in turn like a child's on a bar.
void Hang(float time, int variant, Pose& p) {
    float ph = Phase(time, 1.6f);
    float s = std::sin(ph), c = std::cos(ph);
    bool left = variant % 2 == 0;
    Bone upHigh = left ? Bone::UpperArmL : Bone::UpperArmR;
    Bone upLow = left ? Bone::UpperArmR : Bone::UpperArmL;
    Bone foreHigh = left ? Bone::LowerArmL : Bone::LowerArmR;
    Bone foreLow = left ? Bone::LowerArmR : Bone::LowerArmL;
    float side = left ? -1.0f : 1.0f;  // the held arm's side: -1 left (-x)
    float wave = std::sin(2 * ph);
    p.Rotate(Bone::Pelvis, 0, -62 * side);
    p.Rotate(Bone::Spine, -6, -22 * side, 6 * side);
    p.Rotate(Bone::Head, -18 + 4 * c, -40 * side, -10 * side);
    p.Rotate(upHigh, -172, 0, 8 * side);
    p.Rotate(foreHigh, -4);
    p.Rotate(upLow, -40 + 6 * s, 0, -95 * side);
    p.Rotate(foreLow, -35 * (1 + wave), 0, -25 * side * wave);
    p.Rotate(Bone::UpperLegL, -18 * s - 4);
    p.Rotate(Bone::UpperLegR, 18 * s - 4);
    p.Rotate(Bone::LowerLegL, 30 + 25 * Pos(s));
    p.Rotate(Bone::LowerLegR, 30 + 25 * Pos(-s));
    p.Rotate(Bone::FootL, 25);
    p.Rotate(Bone::FootR, 25);
}

// Thrown and flying: curled up in a ball (knees to the chest, paws hugging them, head tucked)
// and kicking out a little once a cycle, so the spin of the throw turns it over.
void Tumble(float time, int, Pose& p) {
    float ph = Phase(time, 0.8f);
    float kick = Pos(std::sin(ph));
    p.Rotate(Bone::Spine, 22);
    p.Rotate(Bone::Head, 18);
    p.Rotate(Bone::UpperLegL, -85 + 25 * kick, 0, -8);
    p.Rotate(Bone::UpperLegR, -85 + 25 * kick, 0, 8);
    p.Rotate(Bone::LowerLegL, 110 - 40 * kick);
    p.Rotate(Bone::LowerLegR, 110 - 40 * kick);
    p.Rotate(Bone::UpperArmL, -70, 0, -12 - 30 * kick);
    p.Rotate(Bone::UpperArmR, -70, 0, 12 + 30 * kick);
    p.Rotate(Bone::LowerArmL, -80);
    p.Rotate(Bone::LowerArmR, -80);
}

// Four dances; the variant (the chosen dance id) picks one, wrapping past the last.
void Dance(float time, int variant, Pose& p) {
    float ph = Phase(time, 2.0f);
    float s = std::sin(ph), c = std::cos(ph), s2 = std::sin(2 * ph);
    switch (((variant % 4) + 4) % 4) {
        case 0:  // arms up, waving side to side, hips swaying
            p.Rotate(Bone::UpperArmL, 0, 0, -145 + 20 * s);
            p.Rotate(Bone::UpperArmR, 0, 0, 145 + 20 * s);
            p.Rotate(Bone::LowerArmL, 0, 0, -20 * s);
            p.Rotate(Bone::LowerArmR, 0, 0, -20 * s);
            p.Rotate(Bone::Pelvis, 0, 0, 8 * s);
            p.Rotate(Bone::Spine, 0, 0, -12 * s);
            p.Rotate(Bone::Head, 0, 0, 6 * s);
            p.Offset(Bone::Pelvis, {0.04f * s, 0, 0});
            break;
        case 1: {  // knee bounce with pumping fists, two beats per cycle
            float dip = 0.5f + 0.5f * std::cos(2 * ph);
            p.Offset(Bone::Pelvis, {0, -0.07f * dip, 0});
            p.Rotate(Bone::UpperLegL, -30 * dip);
            p.Rotate(Bone::UpperLegR, -30 * dip);
            p.Rotate(Bone::LowerLegL, 55 * dip);
            p.Rotate(Bone::LowerLegR, 55 * dip);
            p.Rotate(Bone::FootL, -25 * dip);
            p.Rotate(Bone::FootR, -25 * dip);
            p.Rotate(Bone::UpperArmL, -80 + 35 * s2, 0, -15);
            p.Rotate(Bone::UpperArmR, -80 - 35 * s2, 0, 15);
            p.Rotate(Bone::LowerArmL, -70);
            p.Rotate(Bone::LowerArmR, -70);
            p.Rotate(Bone::Head, 10 * dip);
            break;
        }
        case 2:  // twist with arms out sideways
            p.Rotate(Bone::Pelvis, 0, 30 * s);
            p.Rotate(Bone::Spine, 0, -22 * s);
            p.Rotate(Bone::UpperArmL, 0, 0, -88 + 10 * s2);
            p.Rotate(Bone::UpperArmR, 0, 0, 88 + 10 * s2);
            p.Rotate(Bone::LowerArmL, 0, 25 * s);
            p.Rotate(Bone::LowerArmR, 0, 25 * s);
            p.Rotate(Bone::UpperLegL, -10 * Pos(s), 0, -5);
            p.Rotate(Bone::UpperLegR, -10 * Pos(-s), 0, 5);
            p.Rotate(Bone::Head, 8 * s2, 10 * s);
            break;
        default:  // hands on hips, kicking each leg in turn
            p.Rotate(Bone::UpperArmL, 10, 0, -40);
            p.Rotate(Bone::UpperArmR, 10, 0, 40);
            p.Rotate(Bone::LowerArmL, -100, -40);
            p.Rotate(Bone::LowerArmR, -100, 40);
            p.Rotate(Bone::UpperLegL, -65 * Pos(s));
            p.Rotate(Bone::UpperLegR, -65 * Pos(-s));
            p.Rotate(Bone::LowerLegL, 40 * Pos(s) * Pos(c));
            p.Rotate(Bone::LowerLegR, 40 * Pos(-s) * Pos(-c));
            p.Rotate(Bone::Spine, -6 * std::fabs(s));
            p.Offset(Bone::Pelvis, {0, 0.03f * std::fabs(s2), 0});
            break;
    }
}

// Cheering: arms up in a V pumping twice a cycle, little hops.
void Win(float time, int, Pose& p) {
    float ph = Phase(time, 0.9f);
    float hop = std::fabs(std::sin(ph));
    float pump = std::sin(2 * ph);
    p.Rotate(Bone::UpperArmL, -10, 0, -150 + 15 * pump);
    p.Rotate(Bone::UpperArmR, -10, 0, 150 - 15 * pump);
    p.Rotate(Bone::LowerArmL, 0, 0, -20 - 10 * pump);
    p.Rotate(Bone::LowerArmR, 0, 0, 20 + 10 * pump);
    p.Offset(Bone::Pelvis, {0, 0.12f * hop, 0});
    p.Rotate(Bone::UpperLegL, -25 * hop);
    p.Rotate(Bone::UpperLegR, -25 * hop);
    p.Rotate(Bone::LowerLegL, 45 * hop);
    p.Rotate(Bone::LowerLegR, 45 * hop);
    p.Rotate(Bone::Spine, -6);
    p.Rotate(Bone::Head, -15 + 5 * pump);
}

// Sinking into a slump over the clip, then holding it (the state does not loop).
void Lose(float time, int, Pose& p) {
    float e = Smooth(time / 1.5f);
    float sob = e * std::sin(Phase(time, 0.5f));
    p.Rotate(Bone::Spine, 32 * e + 2 * sob);
    p.Rotate(Bone::Head, 30 * e, 0, 8 * e);
    p.Rotate(Bone::UpperArmL, -12 * e, 0, -4);
    p.Rotate(Bone::UpperArmR, -12 * e, 0, 4);
    p.Rotate(Bone::LowerArmL, -10 * e);
    p.Rotate(Bone::LowerArmR, -10 * e);
    p.Rotate(Bone::UpperLegL, -12 * e);
    p.Rotate(Bone::UpperLegR, -12 * e);
    p.Rotate(Bone::LowerLegL, 20 * e);
    p.Rotate(Bone::LowerLegR, 20 * e);
    p.Offset(Bone::Pelvis, {0, -0.05f * e, 0});
}

}  // namespace

void RegisterHamsterClips() {
    ClipLibrary::Register({"idle", 2.4f, Idle});
    ClipLibrary::Register({"run", 1.0f, Run});
    ClipLibrary::Register({"reach", 1.2f, Reach});
    ClipLibrary::Register({"hang", 1.6f, Hang});
    ClipLibrary::Register({"tumble", 0.8f, Tumble});
    ClipLibrary::Register({"dance", 2.0f, Dance});
    ClipLibrary::Register({"win", 0.9f, Win});
    ClipLibrary::Register({"lose", 1.5f, Lose});
}
