// Key-framed curves of one float against time: cubic Hermite between keys, held flat before the
// first key and after the last. Designers author them in data (a rope's swing angle against
// seconds, an ease); code builds them with the helpers below.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace platform {

class JsonReader;
class FieldWriter;

/// One key: the curve passes through `value` at `time`; the tangents are slopes (value units
/// per second) arriving at (in) and leaving (out) the key. An infinite out tangent of a key, or
/// an infinite in tangent of the next one, makes the segment a step that holds the first value.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    template <class V>
    void Reflect(V& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
    }
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    /// The keys are sorted by time (keys of equal time keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1), held outside.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// The value `v` from t0 to t1 (and everywhere else).
    static AnimationCurve Constant(float t0, float t1, float v);
    /// From (t0, v0) to (t1, v1) with flat tangents: starts and ends at rest.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// The value at `t`: 0 for an empty curve, the key's value for one key, the first or last
    /// key's value before or after the keys, the Hermite segment between two keys.
    float Evaluate(float t) const;

    /// Inserts `key` in time order; returns its index, or -1 (and changes nothing) when a key
    /// already sits at exactly that time.
    int AddKey(Keyframe key);
    /// Replaces the key at `index` (the curve stays sorted); returns its new index, or -1 for
    /// a bad index.
    int MoveKey(int index, Keyframe key);
    void RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    /// Time of the first / last key; 0 for an empty curve.
    float startTime() const { return keys_.empty() ? 0 : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }
    /// endTime() - startTime(): how long the curve changes.
    float duration() const { return endTime() - startTime(); }

  private:
    void Sort();
    std::vector<Keyframe> keys_;
};

/// Files hold a curve as {"keys": [{"time", "value", "inTangent", "outTangent"}, ...]}; the keys
/// are sorted when read.
void ReadCustom(JsonReader& r, const nlohmann::json& j, AnimationCurve& curve);
nlohmann::json WriteCustom(FieldWriter& w, const AnimationCurve& curve);

}  // namespace platform
