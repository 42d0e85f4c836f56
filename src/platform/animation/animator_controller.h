// The description of an animator's state machine: parameters, states (each playing a
// procedural clip) and transitions with conditions on the parameters and a crossfade. Plain
// reflected data, so it loads as a data asset ("*.controller.json") and is also built in code
// (see controllers.h for the built-in ones).
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class AnimatorParameterType : int { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

struct AnimatorParameterData {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    /// Start value: for floats as is, for ints rounded toward zero, for bools non-zero is true.
    /// Triggers always start unset.
    float defaultValue = 0;

    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("type", type);
        v("defaultValue", defaultValue);
    }
};

/// If: a bool is true or a trigger is set; IfNot: a bool is false (or a trigger unset);
/// Greater / Less: a float or int compared strictly with `threshold`; Equals / NotEqual: an int
/// (or a float) compared with `threshold`.
enum class AnimatorConditionMode : int {
    If = 0,
    IfNot = 1,
    Greater = 2,
    Less = 3,
    Equals = 4,
    NotEqual = 5
};

struct AnimatorConditionData {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;

    template <class V>
    void Reflect(V& v) {
        v("parameter", parameter);
        v("mode", mode);
        v("threshold", threshold);
    }
};

inline AnimatorConditionData When(std::string parameter, AnimatorConditionMode mode,
                                  float threshold = 0) {
    return {std::move(parameter), mode, threshold};
}

struct AnimatorStateData {
    std::string name;
    /// A clip of ClipLibrary ("run", "dance", ...).
    std::string clip;
    /// Passed to the clip (a dance number, which hand hangs, arms up while running).
    int variant = 0;
    /// When set, an int parameter whose value is the variant instead (read every update).
    std::string variantParameter;
    /// Playback speed; 1 plays the clip at its own length.
    float speed = 1;
    /// When set, a float parameter that multiplies `speed` (read every update).
    std::string speedParameter;
    /// A looping state repeats its clip; otherwise it holds the clip's last pose.
    bool loop = true;

    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("clip", clip);
        v("variant", variant);
        v("variantParameter", variantParameter);
        v("speed", speed);
        v("speedParameter", speedParameter);
        v("loop", loop);
    }
};

/// `from` names the state it leaves, or kAnyState for a transition taken from every state
/// (checked before the current state's own). It fires when all conditions hold (and, with
/// `hasExitTime`, once the current state has played `exitTime` of its clip lengths); the
/// triggers among its conditions are then reset. Any-state transitions may interrupt a
/// crossfade in progress; others wait for it to end.
struct AnimatorTransitionData {
    static constexpr const char* kAnyState = "Any";

    std::string from;
    std::string to;
    std::vector<AnimatorConditionData> conditions;
    /// Crossfade length in seconds (of the animator's time); 0 switches at once.
    float duration = 0.25f;
    bool hasExitTime = false;
    /// In clip lengths of the current state (1 = one full play).
    float exitTime = 1;
    /// For any-state transitions: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;

    template <class V>
    void Reflect(V& v) {
        v("from", from);
        v("to", to);
        v("conditions", conditions);
        v("duration", duration);
        v("hasExitTime", hasExitTime);
        v("exitTime", exitTime);
        v("canTransitionToSelf", canTransitionToSelf);
    }
};

struct AnimatorControllerData {
    std::string name;
    std::vector<AnimatorParameterData> parameters;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransitionData> transitions;
    /// The state entered first; empty means the first listed state.
    std::string defaultState;

    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("parameters", parameters);
        v("states", states);
        v("transitions", transitions);
        v("defaultState", defaultState);
    }

    // ---- building in code -----------------------------------------------------------
    AnimatorControllerData& Parameter(std::string paramName, AnimatorParameterType type,
                                      float defaultValue = 0) {
        parameters.push_back({std::move(paramName), type, defaultValue});
        return *this;
    }
    AnimatorStateData& State(std::string stateName, std::string clipName) {
        AnimatorStateData s;
        s.name = std::move(stateName);
        s.clip = std::move(clipName);
        states.push_back(std::move(s));
        return states.back();
    }
    AnimatorTransitionData& Transition(std::string fromState, std::string toState,
                                       std::vector<AnimatorConditionData> when,
                                       float crossfade = 0.25f) {
        AnimatorTransitionData t;
        t.from = std::move(fromState);
        t.to = std::move(toState);
        t.conditions = std::move(when);
        t.duration = crossfade;
        transitions.push_back(std::move(t));
        return transitions.back();
    }
};

}  // namespace platform
