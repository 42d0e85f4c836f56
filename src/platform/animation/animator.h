// The animator: a component that runs a state machine (an AnimatorControllerData) over float,
// int, bool and trigger parameters that game code writes by name, plays each state's
// procedural clip, crossfades between states, and writes the resulting pose to the skeleton's
// transforms found by name below its object (naming and axes in pose.h). An active ragdoll then
// pulls its physical bodies toward those transforms.
//
// Updates once per frame, in its frame hook, by the frame's delta time (scaled, or unscaled
// for UI). A disabled animator does not update and leaves the skeleton where it is.
#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/pose.h"
#include "platform/assets/ref_fields.h"
#include "platform/core/component.h"

namespace platform {

struct ClipInfo;
class Transform;

enum class AnimatorUpdateMode : int {
    /// Scaled game time: stops when the time scale is 0.
    Normal = 0,
    /// Real time: UI windows that animate while the game is paused.
    UnscaledTime = 1,
};

class Animator : public Component {
  public:
    bool OncePerObject() const override { return true; }
    // ---- authored --------------------------------------------------------------------
    /// A controller data asset; used when set, else `builtinController`.
    AssetRef<AnimatorControllerData> controller;
    /// Name of a built-in controller ("Hamster", "Window"; see controllers.h).
    std::string builtinController;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    /// Multiplies the time of every state.
    float speed = 1;
    /// Keeps the state playing when the animator is disabled and enabled again; otherwise the
    /// state machine starts over from its default state (parameters are kept either way), so
    /// a window shown again plays its opening again.
    bool keepStateOnDisable = false;

    template <class V>
    void Reflect(V& v) {
        v("controller", controller);
        v("builtinController", builtinController);
        v("updateMode", updateMode);
        v("speed", speed);
        v("keepStateOnDisable", keepStateOnDisable);
    }

    Animator();
    ~Animator() override;

    /// Replaces the controller (the authored fields are then no longer looked at): parameters
    /// take their defaults and the default state starts on the next update. Faulty entries
    /// (unknown clips, states or parameters) are logged as errors once here and left out. Null
    /// removes the controller.
    void SetController(std::shared_ptr<const AnimatorControllerData> data);
    bool hasController() const;

    // ---- parameters ------------------------------------------------------------------
    // Setting or reading a name the controller does not have (or of another type) logs one
    // warning per name and is otherwise ignored; reads then give 0 / false.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);
    /// A trigger stays set until a transition that tests it fires, or until reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name);
    bool HasParameter(std::string_view name);

    // ---- playback --------------------------------------------------------------------
    /// Advances the state machine by `deltaSeconds` and writes the pose. The frame hook calls
    /// it with the frame's delta; tests may call it directly.
    void Advance(float deltaSeconds);
    /// Jumps to a state at once (no crossfade), at `normalizedTime` of its clip.
    void Play(std::string_view stateName, float normalizedTime = 0);
    /// Starts a crossfade to a state over `seconds`, as a transition would.
    void CrossFade(std::string_view stateName, float seconds);

    /// The state playing, or (during a crossfade) the state being left; "" before the first
    /// update or without a controller.
    std::string_view currentStateName() const;
    /// The state a crossfade leads to; "" when none runs.
    std::string_view nextStateName() const;
    bool isInTransition() const { return transitionDuration_ > 0; }
    /// 0..1 through the crossfade in progress (0 when none runs).
    float transitionProgress() const;
    /// Clip lengths played by the current state (1.5 = one and a half plays).
    float normalizedTime() const;
    /// The pose written by the last update.
    const Pose& pose() const { return pose_; }

    /// The transform bound to `bone`, or null when the rig has none of that name.
    Transform* bone(Bone b) const;
    /// Puts the bound bones back at rest and finds them again, taking their pose then as the
    /// new rest. Call it after replacing the rig below the animator. (A rig built after the
    /// animator was added, before its first update, is found by that update.)
    void Rebind();

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

  private:
    struct Compiled;
    struct Playing {
        int state = -1;
        float time = 0;  // seconds of clip time (already scaled by the state's speed)
    };
    struct BoneBinding {
        Ref<Transform> transform;
        Quat restLocal{};
        Vec3 restPosition{};
        Vec3 restScale{1, 1, 1};
        Quat restModel{};         // rest rotation relative to the animator's object
        Quat parentRestModel{};   // the parent's, to bring offsets into the parent's space
        Quat restModelInverse{};  // both inverted once at binding, not for every pose
        Quat parentRestModelInverse{};
        bool bound = false;
    };

    void EnsureController();
    void Apply(const std::shared_ptr<const AnimatorControllerData>& data);
    int Find(std::string_view name, AnimatorParameterType type, const char* use);
    void WarnOnce(std::string_view name, const std::string& message);
    float StateSpeed(int state) const;
    int StateVariant(int state) const;
    void EvaluateState(const Playing& p, Pose& out) const;
    void TryTransitions();
    float NormalizedTimeOf(const Playing& p) const;
    void StartTransition(int target, float duration);
    void Bind();
    void WritePose();

    std::shared_ptr<const Compiled> compiled_;
    bool explicit_ = false;       // SetController was called: authored fields are not used
    std::string missingBuiltin_;  // a builtinController name already reported as unknown
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    std::vector<Value> values_;
    std::set<std::string, std::less<>> warned_;

    Playing current_;
    Playing next_;
    float transitionElapsed_ = 0;
    float transitionDuration_ = 0;
    bool sourceFrozen_ = false;  // an interrupted crossfade blends on from its last pose
    Pose frozen_;
    Pose pose_;
    Pose scratch_;

    std::array<BoneBinding, kBoneCount> bones_{};
    bool bound_ = false;
    bool enabledBefore_ = false;
    bool lateBindTried_ = false;  // the first update looks again for a rig built after OnCreate
};

}  // namespace platform
