/*
 * Builds, edits, samples and serializes curves. Evaluate finds its segment by binary search, so
 * keys_ has to stay sorted by time: the constructor sorts, and AddKey and MoveKey insert at a
 * searched position. Reading goes through the constructor too, so the order of keys in a file does
 * not matter.
 */
#include "platform/animation/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/serialization/field_write.h"
#include "platform/serialization/json_read.h"

namespace platform {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    Sort();
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // From (0, 1) to (2, 5) the slope is 2. Equal times would divide by zero, so they get slope 0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::Sort() {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty())
        return 0;
    // NaN fails both end comparisons and would make the search below return end(), so it is caught
    // here.
    if (std::isnan(t) || t <= keys_.front().time)
        return keys_.front().value;
    if (t >= keys_.back().time)
        return keys_.back().value;
    // First key strictly after t; the segment is [it - 1, it].
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    float dt = b.time - a.time;
    if (dt <= 0)
        return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent))
        return a.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // The tangents are per second while s runs from 0 to 1, hence the factor dt. At s = 0.5 the
    // weights are 0.5, 0.125, 0.5 and -0.125.
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float time) { return k.time < time; });
    if (it != keys_.end() && it->time == key.time)
        return -1;
    auto inserted = keys_.insert(it, key);
    return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
    if (index < 0 || index >= length())
        return -1;
    keys_.erase(keys_.begin() + index);
    // Unlike AddKey, a key moved onto an occupied time is accepted and goes after the one there.
    // With keys at 0, 1 and 2, moving index 0 to time 1.5 returns 1.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float time, const Keyframe& k) { return time < k.time; });
    auto inserted = keys_.insert(it, key);
    return static_cast<int>(inserted - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < length())
        keys_.erase(keys_.begin() + index);
}

namespace {
struct CurveFields {
    std::vector<Keyframe> keys;
    template <class V>
    void Reflect(V& v) {
        v("keys", keys);
    }
};
}  // namespace

void ReadCustom(JsonReader& r, const nlohmann::json& j, AnimationCurve& curve) {
    CurveFields fields;
    ReadValue(r, j, fields);
    // A failed read leaves the caller's curve as it was.
    if (r.ok())
        curve = AnimationCurve(std::move(fields.keys));
}

nlohmann::json WriteCustom(FieldWriter& w, const AnimationCurve& curve) {
    CurveFields fields{curve.keys()};
    return WriteValue(w, fields);
}

}  // namespace platform
