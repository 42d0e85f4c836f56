/*
 * Names the bones and mixes two poses bone by bone.
 */
#include "platform/animation/pose.h"

namespace platform {

const char* BoneName(Bone bone) {
    // Must follow the order of `Bone`; a bone added there without a name here leaves a null
    // pointer at the end.
    static constexpr const char* kNames[kBoneCount] = {
        "",       "Pelvis",     "Spine",      "Head",   "UpperArm_L", "LowerArm_L",
        "Hand_L", "UpperArm_R", "LowerArm_R", "Hand_R", "UpperLeg_L", "LowerLeg_L",
        "Foot_L", "UpperLeg_R", "LowerLeg_R", "Foot_R"};
    int i = static_cast<int>(bone);
    return i >= 0 && i < kBoneCount ? kNames[i] : "";
}

// Each field is read from both inputs before it is written, so `out` may be `a` or `b`. Scales 0
// and 1 at w = 0.25 give 0.25.
void Pose::Blend(const Pose& a, const Pose& b, float w, Pose& out) {
    w = Clamp01(w);
    for (size_t i = 0; i < a.bones.size(); ++i) {
        const BonePose& x = a.bones[i];
        const BonePose& y = b.bones[i];
        BonePose& o = out.bones[i];
        o.rotation = Slerp(x.rotation, y.rotation, w);
        o.offset = Lerp(x.offset, y.offset, w);
        o.scale = Lerp(x.scale, y.scale, w);
    }
    out.driveRoot = a.driveRoot || b.driveRoot;
}

}  // namespace platform
