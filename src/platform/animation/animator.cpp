/*
 * Plays a state machine of pose clips on a hierarchy of bones. Controller data is first compiled
 * into tables linked by index, with unusable entries logged and left out; parameters set by name
 * are stored in values_. Advance then starts at most one transition, moves the clocks on,
 * evaluates or blends into pose_ and writes that to the bones. Writes are computed from the rest
 * pose captured by Bind, so Bind has to run before the first write and while the bones are at
 * rest.
 */
#include "platform/animation/animator.h"

#include <cmath>
#include <map>

#include "platform/animation/clip_library.h"
#include "platform/animation/controllers.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace platform {

// The controller with its names resolved to indices, read-only once built. transitionsFrom runs
// parallel to states, and the animator's values_ runs parallel to params, so an index into one is
// valid in its partner.
struct Animator::Compiled {
    struct Param {
        std::string name;
        AnimatorParameterType type;
        float defaultValue;
    };
    struct Condition {
        int param;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int to;
        std::vector<Condition> conditions;
        float duration;
        bool hasExitTime;
        // Counted in clip lengths against a time that is not wrapped: 2.5 on a looping state means
        // halfway through its third pass.
        float exitTime;
        bool toSelf;
    };
    struct State {
        std::string name;
        std::shared_ptr<const ClipInfo> clip;
        int variant;
        int variantParam;  // -1: none
        float speed;
        int speedParam;  // -1: none
        bool loop;
    };

    std::string name;
    std::vector<Param> params;
    // The transparent comparator lets a string_view be looked up without building a string.
    std::map<std::string, int, std::less<>> paramIndex;
    std::vector<State> states;
    std::vector<Transition> anyTransitions;
    std::vector<std::vector<Transition>> transitionsFrom;
    int defaultState = 0;

    // Returns -1 when no state has the name. Make also calls this while states is still being
    // filled, to catch duplicates.
    int StateIndex(std::string_view n) const {
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].name == n)
                return static_cast<int>(i);
        return -1;
    }
    int ParamIndex(std::string_view n) const {
        auto it = paramIndex.find(n);
        return it == paramIndex.end() ? -1 : it->second;
    }

    static std::shared_ptr<const Compiled> Make(const AnimatorControllerData& data,
                                                const std::string& owner);
};

namespace {
const char* ParamTypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Bools and triggers share the flag slot of a value, so If and IfNot suit both; the comparisons
// need a number.
bool ConditionFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (mode) {
        case M::If:
        case M::IfNot:
            return type == T::Bool || type == T::Trigger;
        case M::Greater:
        case M::Less:
        case M::Equals:
        case M::NotEqual:
            return type == T::Float || type == T::Int;
    }
    return false;
}

// Flat at both ends, so a crossfade starts and stops gently: 0.25 becomes 0.15625, 0.5 stays 0.5.
float Smoothstep(float t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}

// Depth-first and without t itself. A match deep under an earlier child wins over a later direct
// child, so bone names should be unique below the root.
Transform* FindBelow(Transform& t, const std::string& name) {
    for (Transform* c : t.children()) {
        if (c->name() == name)
            return c;
        if (Transform* deeper = FindBelow(*c, name))
            return deeper;
    }
    return nullptr;
}
}  // namespace

// The order of the three passes matters: states refer to parameters, and transitions refer to
// both. Indices count the entries that were kept, not those in the data, so an entry left out
// shifts the ones after it.
std::shared_ptr<const Animator::Compiled> Animator::Compiled::Make(
    const AnimatorControllerData& data, const std::string& owner) {
    auto c = std::make_shared<Compiled>();
    c->name = data.name;
    std::string where = "Animator on '" + owner + "': controller '" + data.name + "': ";

    for (const auto& p : data.parameters) {
        if (p.name.empty() || c->paramIndex.count(p.name)) {
            Log::Error(where + "parameter '" + p.name + "' is unnamed or listed twice; left out");
            continue;
        }
        c->paramIndex.emplace(p.name, static_cast<int>(c->params.size()));
        c->params.push_back({p.name, p.type, p.defaultValue});
    }

    // An empty name means the feature is unused and passes silently, while a wrong name or type is
    // logged. Both give -1, which makes the state fall back to its fixed variant or its plain
    // speed.
    auto optionalParam = [&](const std::string& paramName, AnimatorParameterType type,
                             const std::string& state) {
        if (paramName.empty())
            return -1;
        int i = c->ParamIndex(paramName);
        if (i < 0 || c->params[static_cast<size_t>(i)].type != type) {
            Log::Error(where + "state '" + state + "': no " + ParamTypeName(type) + " parameter '" +
                       paramName + "'; ignored");
            return -1;
        }
        return i;
    };
    for (const auto& s : data.states) {
        if (s.name.empty() || s.name == AnimatorTransitionData::kAnyState ||
            c->StateIndex(s.name) >= 0) {
            Log::Error(where + "state '" + s.name + "' is unnamed, reserved or listed twice; " +
                       "left out");
            continue;
        }
        auto clip = ClipLibrary::Find(s.clip);
        // Dropping the state here lets the playback code use its clip without a null check.
        if (!clip) {
            Log::Error(where + "state '" + s.name + "': no clip '" + s.clip + "'; left out");
            continue;
        }
        c->states.push_back(
            {s.name, std::move(clip), s.variant,
             optionalParam(s.variantParameter, AnimatorParameterType::Int, s.name), s.speed,
             optionalParam(s.speedParameter, AnimatorParameterType::Float, s.name), s.loop});
    }
    // Sized once the list of states is final, so that a state without transitions still has an
    // empty list to index.
    c->transitionsFrom.resize(c->states.size());

    for (size_t ti = 0; ti < data.transitions.size(); ++ti) {
        const auto& t = data.transitions[ti];
        std::string tw =
            where + "transition " + std::to_string(ti) + " (" + t.from + " -> " + t.to + "): ";
        bool any = t.from == AnimatorTransitionData::kAnyState;
        int from = any ? -1 : c->StateIndex(t.from);
        int to = c->StateIndex(t.to);
        if ((!any && from < 0) || to < 0) {
            Log::Error(tw + "unknown state; left out");
            continue;
        }
        // A negative duration becomes 0, which StartTransition treats as an immediate cut.
        Transition out{
            to, {}, std::max(0.0f, t.duration), t.hasExitTime, t.exitTime, t.canTransitionToSelf};
        bool ok = true;
        for (const auto& cond : t.conditions) {
            int p = c->ParamIndex(cond.parameter);
            if (p < 0 || !ConditionFits(cond.mode, c->params[static_cast<size_t>(p)].type)) {
                Log::Error(tw + "condition on '" + cond.parameter +
                           "' names no parameter of a fitting type; left out");
                // One bad condition drops the whole transition; keeping it without that condition
                // would let it fire too easily.
                ok = false;
                break;
            }
            out.conditions.push_back({p, cond.mode, cond.threshold});
        }
        if (!ok)
            continue;
        if (any)
            c->anyTransitions.push_back(std::move(out));
        else
            c->transitionsFrom[static_cast<size_t>(from)].push_back(std::move(out));
    }

    if (!data.defaultState.empty()) {
        int d = c->StateIndex(data.defaultState);
        if (d < 0)
            Log::Error(where + "default state '" + data.defaultState +
                       "' is not a state; the first state is used");
        // An unknown name gives -1, which is raised to 0, the first state.
        c->defaultState = std::max(d, 0);
    }
    return c;
}

Animator::Animator() = default;
Animator::~Animator() = default;

// Marks the choice as explicit, which stops EnsureController from loading the authored controller.
// This holds for null too: the animator then stays without a controller until the next call.
void Animator::SetController(std::shared_ptr<const AnimatorControllerData> data) {
    explicit_ = true;
    Apply(data);
}

// Everything that holds an index into the old controller is reset along with it. State -1 style
// emptiness is not entered into here; the next Advance starts the default state.
void Animator::Apply(const std::shared_ptr<const AnimatorControllerData>& data) {
    compiled_ = data ? Compiled::Make(*data, sceneObject().name()) : nullptr;
    values_.clear();
    if (compiled_)
        for (const auto& p : compiled_->params) {
            Value v;
            if (p.type == AnimatorParameterType::Float)
                v.f = p.defaultValue;
            else if (p.type == AnimatorParameterType::Int)
                v.i = static_cast<int>(p.defaultValue);
            else if (p.type == AnimatorParameterType::Bool)
                v.b = p.defaultValue != 0;
            // Pushed for each parameter, triggers included, to keep values_ in step with params.
            // An Int default is truncated, so 2.9 starts as 2.
            values_.push_back(v);
        }
    current_ = {};
    next_ = {};
    transitionElapsed_ = transitionDuration_ = 0;
    sourceFrozen_ = false;
    warned_.clear();
}

bool Animator::hasController() const {
    return compiled_ != nullptr;
}

// The authored fields are read on first use (they may be filled after the component is added).
void Animator::EnsureController() {
    if (compiled_ || explicit_)
        return;
    if (controller) {
        Apply(controller.asset);
    } else if (!builtinController.empty() && builtinController != missingBuiltin_) {
        if (auto data = BuiltinController(builtinController)) {
            Apply(data);
        } else {
            // Remembering the failed name avoids a lookup and an error on each frame; setting a
            // different name tries again.
            missingBuiltin_ = builtinController;
            Log::Error("Animator on '" + sceneObject().name() + "': no built-in controller '" +
                       builtinController + "'");
        }
    }
}

// Keyed by name alone, and shared by parameters and states: after one warning about a name, other
// misuses of it stay silent until Apply clears the set.
void Animator::WarnOnce(std::string_view name, const std::string& message) {
    if (warned_.find(name) != warned_.end())
        return;
    warned_.emplace(name);
    Log::Warning("Animator on '" + sceneObject().name() + "': " + message);
}

// The typed accessors below go through here, and no conversion is made: SetFloat on an Int
// parameter is refused with a warning. A result of 0 or more is a valid index into values_.
int Animator::Find(std::string_view name, AnimatorParameterType type, const char* use) {
    EnsureController();
    if (!compiled_) {
        WarnOnce(name,
                 "no controller; " + std::string(use) + " of '" + std::string(name) + "' ignored");
        return -1;
    }
    int i = compiled_->ParamIndex(name);
    if (i < 0) {
        WarnOnce(name, "unknown parameter '" + std::string(name) + "'; " + use + " ignored");
        return -1;
    }
    auto actual = compiled_->params[static_cast<size_t>(i)].type;
    if (actual != type) {
        WarnOnce(name, "parameter '" + std::string(name) + "' is a " + ParamTypeName(actual) +
                           ", not a " + ParamTypeName(type) + "; " + use + " ignored");
        return -1;
    }
    return i;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Find(name, AnimatorParameterType::Float, "SetFloat"); i >= 0)
        values_[static_cast<size_t>(i)].f = value;
}
// A refused read returns 0, the same as a stored 0; HasParameter tells whether the name exists,
// whatever its type.
float Animator::GetFloat(std::string_view name) {
    int i = Find(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Find(name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        values_[static_cast<size_t>(i)].i = value;
}
int Animator::GetInteger(std::string_view name) {
    int i = Find(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Find(name, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        values_[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(std::string_view name) {
    int i = Find(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}
// The flag stays set until a transition conditioned on it fires, ResetTrigger clears it or a
// controller is applied, so a trigger set between frames is not lost.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Find(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        values_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Find(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        values_[static_cast<size_t>(i)].b = false;
}
bool Animator::IsTriggerSet(std::string_view name) {
    int i = Find(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}
bool Animator::HasParameter(std::string_view name) {
    EnsureController();
    return compiled_ && compiled_->ParamIndex(name) >= 0;
}

// The parameter multiplies the authored speed: 1.5 with a parameter of 2 gives 3, and a parameter
// left at 0 holds the state still. A result that is not finite becomes 0, since it would otherwise
// spoil the state's clock for good. Negative speeds pass and play backwards.
float Animator::StateSpeed(int state) const {
    const auto& s = compiled_->states[static_cast<size_t>(state)];
    float v = s.speed;
    if (s.speedParam >= 0)
        v *= values_[static_cast<size_t>(s.speedParam)].f;
    return std::isfinite(v) ? v : 0.0f;
}

// The parameter replaces the authored variant and is read at each evaluation, so changing it
// mid-state takes effect on the next pose.
int Animator::StateVariant(int state) const {
    const auto& s = compiled_->states[static_cast<size_t>(state)];
    return s.variantParam >= 0 ? values_[static_cast<size_t>(s.variantParam)].i : s.variant;
}

float Animator::NormalizedTimeOf(const Playing& p) const {
    if (!compiled_ || p.state < 0)
        return 0;
    return p.time / compiled_->states[static_cast<size_t>(p.state)].clip->length;
}

void Animator::EvaluateState(const Playing& p, Pose& out) const {
    const auto& s = compiled_->states[static_cast<size_t>(p.state)];
    float len = s.clip->length;
    float t = p.time;
    if (s.loop) {
        // fmod keeps the sign of the time, so a clip played backwards needs the correction below:
        // -0.25 in a clip of length 1 becomes 0.75.
        t = std::fmod(t, len);
        if (t < 0)
            t += len;
    } else {
        t = std::clamp(t, 0.0f, len);
    }
    // Cleared first, so that what the clip does not set has the Pose defaults instead of values
    // from the last evaluation.
    out = Pose{};
    s.clip->evaluate(t, StateVariant(p.state), out);
}

// Transitions from any state come first, then those of the current state, both in authored order,
// and the first that holds wins. During a blend the second group is not tried, so only an
// any-state transition can interrupt it from here.
void Animator::TryTransitions() {
    auto holds = [&](const Compiled::Transition& t, const Playing& active) {
        for (const auto& c : t.conditions) {
            const Value& v = values_[static_cast<size_t>(c.param)];
            bool isFloat = compiled_->params[static_cast<size_t>(c.param)].type ==
                           AnimatorParameterType::Float;
            float x = isFloat ? v.f : static_cast<float>(v.i);
            bool ok = false;
            switch (c.mode) {
                case AnimatorConditionMode::If:
                    ok = v.b;
                    break;
                case AnimatorConditionMode::IfNot:
                    ok = !v.b;
                    break;
                case AnimatorConditionMode::Greater:
                    ok = x > c.threshold;
                    break;
                case AnimatorConditionMode::Less:
                    ok = x < c.threshold;
                    break;
                case AnimatorConditionMode::Equals:
                    ok = x == c.threshold;
                    break;
                case AnimatorConditionMode::NotEqual:
                    ok = x != c.threshold;
                    break;
            }
            if (!ok)
                return false;
        }
        // A transition without conditions reaches this line directly, so it fires on exit time
        // alone, or at once if it has none.
        return !t.hasExitTime || NormalizedTimeOf(active) >= t.exitTime;
    };
    auto fire = [&](const Compiled::Transition& t) {
        // Only the triggers tested by the transition that fires are used up; others stay set for a
        // later one.
        for (const auto& c : t.conditions)
            if (compiled_->params[static_cast<size_t>(c.param)].type ==
                AnimatorParameterType::Trigger)
                values_[static_cast<size_t>(c.param)].b = false;
        StartTransition(t.to, t.duration);
    };

    // This refers to a member that fire overwrites, which is why each call to fire is followed by
    // a return.
    const Playing& active = isInTransition() ? next_ : current_;
    for (const auto& t : compiled_->anyTransitions) {
        // Without this check, an any-state transition whose conditions stay true would restart its
        // own state on each call.
        if (t.to == active.state && !t.toSelf)
            continue;
        if (holds(t, active)) {
            fire(t);
            return;
        }
    }
    if (isInTransition())
        return;
    for (const auto& t : compiled_->transitionsFrom[static_cast<size_t>(current_.state)])
        if (holds(t, current_)) {
            fire(t);
            return;
        }
}

void Animator::StartTransition(int target, float duration) {
    // With no time to fade, or no state to fade from, the target simply takes over and a running
    // blend is dropped.
    if (duration <= 0 || current_.state < 0) {
        current_ = {target, 0};
        next_ = {};
        transitionElapsed_ = transitionDuration_ = 0;
        sourceFrozen_ = false;
        return;
    }
    // pose_ still holds the last evaluated pose. If a fade from A to B is interrupted by C, B
    // becomes the current state and C the next one, but the fade starts from the frozen mix of A
    // and B, so the bones do not jump to B.
    if (isInTransition()) {
        // Interrupted: fade on from where the blend had got to.
        frozen_ = pose_;
        sourceFrozen_ = true;
        current_ = next_;
    } else {
        sourceFrozen_ = false;
    }
    next_ = {target, 0};
    transitionElapsed_ = 0;
    transitionDuration_ = duration;
}

// Transitions are tried before the clocks move, so they see the times of the last shown frame, and
// a state entered now already receives this step.
void Animator::Advance(float deltaSeconds) {
    EnsureController();
    if (!compiled_ || compiled_->states.empty())
        return;
    // A negative or non-finite step counts as 0: a negative animator speed holds the pose, which
    // is still evaluated and written.
    float dt = deltaSeconds * speed;
    if (!std::isfinite(dt) || dt < 0)
        dt = 0;
    if (current_.state < 0)
        current_ = {compiled_->defaultState, 0};

    TryTransitions();

    current_.time += dt * StateSpeed(current_.state);
    if (isInTransition()) {
        next_.time += dt * StateSpeed(next_.state);
        // The fade counts dt without the state speeds, so a slow state does not lengthen it. A
        // fade of 0.1 seconds in steps of 0.02 takes five calls, the fifth showing the target
        // alone.
        transitionElapsed_ += dt;
        // A little slack so a crossfade of whole frames ends on its last frame despite rounding.
        if (transitionElapsed_ + 1e-5f >= transitionDuration_) {
            // The target keeps the time it gathered during the fade, so its motion goes on without
            // a jump.
            current_ = next_;
            next_ = {};
            transitionElapsed_ = transitionDuration_ = 0;
            sourceFrozen_ = false;
        }
    }

    if (isInTransition()) {
        // In a plain fade pose_ is both the source and the output of Blend, so Blend has to
        // tolerate that overlap. An interrupted fade needs the separate frozen_, because pose_ is
        // overwritten by each blend.
        const Pose* from = &frozen_;
        if (!sourceFrozen_) {
            EvaluateState(current_, pose_);
            from = &pose_;
        }
        EvaluateState(next_, scratch_);
        Pose::Blend(*from, scratch_, Smoothstep(transitionElapsed_ / transitionDuration_), pose_);
    } else {
        EvaluateState(current_, pose_);
    }
    WritePose();
}

void Animator::Play(std::string_view stateName, float normalized) {
    EnsureController();
    int s = compiled_ ? compiled_->StateIndex(stateName) : -1;
    if (s < 0) {
        WarnOnce(stateName, "no state '" + std::string(stateName) + "' to play");
        return;
    }
    StartTransition(s, 0);
    // Set after the cut, which resets the time to 0. A value of 0.5 in a clip of 2 seconds starts
    // at 1 second; the bones change at the next Advance.
    current_.time = normalized * compiled_->states[static_cast<size_t>(s)].clip->length;
}

// There is no check for a state that is already playing, so calling this on each frame with the
// same name would keep restarting the fade.
void Animator::CrossFade(std::string_view stateName, float seconds) {
    EnsureController();
    int s = compiled_ ? compiled_->StateIndex(stateName) : -1;
    if (s < 0) {
        WarnOnce(stateName, "no state '" + std::string(stateName) + "' to cross-fade to");
        return;
    }
    StartTransition(s, seconds);
}

// During a blend this is the state being left, or, after an interruption, the former target. The
// view points into the compiled controller and should not be kept across SetController.
std::string_view Animator::currentStateName() const {
    if (!compiled_ || current_.state < 0)
        return {};
    return compiled_->states[static_cast<size_t>(current_.state)].name;
}

std::string_view Animator::nextStateName() const {
    if (!compiled_ || !isInTransition())
        return {};
    return compiled_->states[static_cast<size_t>(next_.state)].name;
}

// Linear in time, unlike the blend weight: at 0.25 the pose is only 0.15625 of the way to the
// target.
float Animator::transitionProgress() const {
    return isInTransition() ? Clamp01(transitionElapsed_ / transitionDuration_) : 0.0f;
}

float Animator::normalizedTime() const {
    return NormalizedTimeOf(current_);
}

Transform* Animator::bone(Bone b) const {
    int i = static_cast<int>(b);
    if (i < 0 || i >= kBoneCount || !bones_[static_cast<size_t>(i)].bound)
        return nullptr;
    return bones_[static_cast<size_t>(i)].transform.get();
}

// Takes the transforms as they are now for the rest pose, so calling it on a posed rig would bake
// that pose in. Bones that are not found stay unbound and are skipped later.
void Animator::Bind() {
    bound_ = true;
    Transform& root = transform();
    // Removes the character's own facing, so the rest rotations come out the same whichever way it
    // is turned when bound.
    Quat toModel = root.rotation().Inverse();
    for (int i = 0; i < kBoneCount; ++i) {
        BoneBinding& b = bones_[static_cast<size_t>(i)];
        // Cleared so that a bone missing from a changed rig does not keep its old transform.
        b = {};
        Transform* t = i == static_cast<int>(Bone::Root)
                           ? &root
                           : FindBelow(root, BoneName(static_cast<Bone>(i)));
        if (!t)
            continue;
        b.transform = Ref<Transform>(t);
        b.restLocal = t->localRotation();
        b.restPosition = t->localPosition();
        b.restScale = t->localScale();
        if (t != &root) {
            b.restModel = (toModel * t->rotation()).Normalized();
            b.parentRestModel =
                t->parent() ? (toModel * t->parent()->rotation()).Normalized() : Quat{};
            b.restModelInverse = b.restModel.Inverse();
            b.parentRestModelInverse = b.parentRestModel.Inverse();
        }
        b.bound = true;
    }
}

// The old rest values are put back first, because Bind would otherwise capture the current pose as
// the new rest. Needed after the hierarchy below the animator changes.
void Animator::Rebind() {
    if (bound_)
        for (int i = 0; i < kBoneCount; ++i) {
            BoneBinding& b = bones_[static_cast<size_t>(i)];
            Transform* t = b.bound ? b.transform.get() : nullptr;
            if (!t)
                continue;
            // Only the root's scale is restored, as WritePose never touches its rotation or
            // position; resetting those would move the character.
            if (i == static_cast<int>(Bone::Root)) {
                t->SetLocalScale(b.restScale);
                continue;
            }
            t->SetLocalRotation(b.restLocal);
            t->SetLocalPosition(b.restPosition);
            t->SetLocalScale(b.restScale);
        }
    Bind();
}

void Animator::WritePose() {
    if (!bound_)
        Bind();
    // Bones may be added after the first Bind, so one more search is made at the first write if
    // none but the root was found. The flag keeps a rig without bones from being searched on each
    // frame.
    if (!lateBindTried_) {
        lateBindTried_ = true;
        bool anyBone = false;
        for (int i = 1; i < kBoneCount; ++i)
            anyBone = anyBone || bones_[static_cast<size_t>(i)].bound;
        if (!anyBone)
            Bind();
    }
    for (int i = 0; i < kBoneCount; ++i) {
        BoneBinding& b = bones_[static_cast<size_t>(i)];
        Transform* t = b.bound ? b.transform.get() : nullptr;
        if (!t)
            continue;
        const BonePose& p = pose_.bones[static_cast<size_t>(i)];
        if (i == static_cast<int>(Bone::Root)) {
            if (pose_.driveRoot)
                t->SetLocalScale(Scale(b.restScale, p.scale));
            continue;
        }
        // The pose rotation is about the character's axes at the bone's pivot: conjugate it
        // into the bone's rest frame so rigs with any local bone axes read the same.
        Quat delta = b.restModelInverse * p.rotation * b.restModel;
        // Starts from the rest rotation and not from the current one, so nothing accumulates over
        // frames; an identity pose rotation gives back the rest exactly, up to rounding.
        t->SetLocalRotation((b.restLocal * delta).Normalized());
        // The offset is along the character's axes, while a local position is along the parent's,
        // so it is turned by the inverse of the parent's rest rotation.
        t->SetLocalPosition(b.restPosition + b.parentRestModelInverse * p.offset);
        t->SetLocalScale(Scale(b.restScale, p.scale));
    }
}

// Binding here captures the rest pose before a frame can write to the bones, even if no controller
// is set yet.
void Animator::OnCreate() {
    EnsureController();
    if (!bound_)
        Bind();
}

// The first enable leaves the state alone, so a Play made before it survives. Later ones restart
// from the default state unless keepStateOnDisable is set; parameter values, pending triggers
// included, are kept in both cases.
void Animator::OnEnable() {
    if (enabledBefore_ && !keepStateOnDisable) {
        current_ = {};
        next_ = {};
        transitionElapsed_ = transitionDuration_ = 0;
        sourceFrozen_ = false;
    }
    enabledBefore_ = true;
}

// With unscaled time the animation keeps running while the time scale is 0, as in a paused game.
void Animator::OnFrame() {
    Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                           : Time::deltaTime());
}

}  // namespace platform
