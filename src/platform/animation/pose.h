// A skeleton pose as procedural clips produce it and the animator writes it.
//
// Bone naming. The animator finds each bone as the first transform of that exact name below
// its own object (depth first; the animator's object itself is `Root`):
//
//   Pelvis, Spine, Head,
//   UpperArm_L, LowerArm_L, Hand_L,   UpperArm_R, LowerArm_R, Hand_R,
//   UpperLeg_L, LowerLeg_L, Foot_L,   UpperLeg_R, LowerLeg_R, Foot_R
//
// `_L` is the character's left (-x side). Missing bones are skipped.
//
// Rest pose and axes. The pose a rig has when the animator binds it is its rest pose: standing,
// facing +z, +y up, arms hanging down at the sides, legs straight down. A bone's rotation is a
// change from rest expressed in the character's own axes (x right, y up, z forward) and applied
// about the bone's pivot, so clips read the same on any rig whose bones have other local axes.
// Children follow their parents, as usual. Angles in degrees where helpers take them. A
// positive x rotation swings a hanging limb backward (its end moves toward -z); a negative one
// swings it forward. For a left arm a negative z rotation lifts it out sideways, for a right
// arm a positive one.
//
// Offsets move a bone's pivot from its rest place, in the character's axes and units; scales
// multiply the rest scale. Of the root (the animator's own object) only the scale is written,
// and only when a pose asks for it (`driveRoot`): a character's own transform stays free for
// the code that moves it, and a window's for the layout that places it.
#pragma once

#include <array>

#include "platform/math/vec.h"

namespace platform {

enum class Bone : int {
    Root,
    Pelvis,
    Spine,
    Head,
    UpperArmL,
    LowerArmL,
    HandL,
    UpperArmR,
    LowerArmR,
    HandR,
    UpperLegL,
    LowerLegL,
    FootL,
    UpperLegR,
    LowerLegR,
    FootR,
    Count
};
inline constexpr int kBoneCount = static_cast<int>(Bone::Count);

/// The transform name the animator looks for ("" for Root, which is the animator's object).
const char* BoneName(Bone bone);

struct BonePose {
    Quat rotation{};
    Vec3 offset{};
    Vec3 scale{1, 1, 1};
};

struct Pose {
    std::array<BonePose, kBoneCount> bones{};
    /// Whether the root's scale is written (window clips); off for characters.
    bool driveRoot = false;

    BonePose& operator[](Bone b) { return bones[static_cast<size_t>(b)]; }
    const BonePose& operator[](Bone b) const { return bones[static_cast<size_t>(b)]; }
    /// Sets a bone's rotation from Euler angles in degrees about the character's axes (applied
    /// z, then x, then y, like Quat::Euler).
    void Rotate(Bone b, float xDeg, float yDeg = 0, float zDeg = 0) {
        (*this)[b].rotation = Quat::Euler(xDeg, yDeg, zDeg);
    }
    void Offset(Bone b, Vec3 offset) { (*this)[b].offset = offset; }

    /// `out` = a blended toward b by w (0 gives a, 1 gives b): rotations by shortest-path
    /// slerp, offsets and scales linearly. The root is driven when either side drives it.
    static void Blend(const Pose& a, const Pose& b, float w, Pose& out);
};

}  // namespace platform
