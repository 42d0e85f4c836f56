// The library's tween makers and the plugs that read and write their targets.
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/tween/path_curve.h"
#include "platform/tween/tween.h"

namespace platform {

namespace {

// Builds tweens in three stages: a maker replaces unknown enum values, wraps target and end value
// in a plug, and hands it to the current engine's TweenSystem through Start. Capture has to run
// before Apply, because it stores the start state that Apply computes from. Apply works each value
// out from that state rather than from the previous frame's result, so errors do not build up and
// loops can play backwards. Where snapping is on, it rounds the finished value just before the
// write.
float Snap(float v, bool on) {
    return on ? std::round(v) : v;
}
Vec2 Snap(Vec2 v, bool on) {
    return on ? Vec2{std::round(v.x), std::round(v.y)} : v;
}
Vec3 Snap(Vec3 v, bool on) {
    return on ? Vec3{std::round(v.x), std::round(v.y), std::round(v.z)} : v;
}
template <class T>
T Step(T start, T end, float k, int increment) {
    return start + (end - start) * (k + static_cast<float>(increment));
}

/// Base of the transform plugs: holds the target weakly.
class TransformPlug : public TweenPlug {
  public:
    explicit TransformPlug(Transform& t) : target_(&t) {}
    bool TargetAlive() const override { return static_cast<bool>(target_); }

  protected:
    /// The target, or null once it is destroyed.
    Transform* live() const { return target_.get(); }
    // Dereferences without a check, so the caller must know the target is alive. The Capture
    // methods use it; Apply goes through live() and tests for null.
    Transform& target() const { return *target_; }

  private:
    Ref<Transform> target_;
};

class MovePlug final : public TransformPlug {
  public:
    MovePlug(Transform& t, Vec3 end, bool local, bool snapping)
        : TransformPlug(t), end_(end), local_(local), snapping_(snapping) {}
    void Capture() override { start_ = local_ ? target().localPosition() : target().position(); }
    bool Apply(float k, int increment) override {
        Transform* t = live();
        if (!t)
            return false;
        Vec3 v = Snap(Step(start_, end_, k, increment), snapping_);
        if (local_)
            t->SetLocalPosition(v);
        else
            t->SetPosition(v);
        return true;
    }

  private:
    // Held in the space local_ selects, as is end_; Capture and Apply must agree on that space.
    Vec3 start_{}, end_;
    bool local_, snapping_;
};

class MoveYPlug final : public TransformPlug {
  public:
    MoveYPlug(Transform& t, float end, bool snapping)
        : TransformPlug(t), end_(end), snapping_(snapping) {}
    void Capture() override { start_ = target().position().y; }
    bool Apply(float k, int increment) override {
        Transform* t = live();
        if (!t)
            return false;
        // The position is read afresh on each call so that x and z keep whatever other code or
        // tweens gave them; a stored copy would pin them.
        Vec3 p = t->position();
        p.y = Snap(Step(start_, end_, k, increment), snapping_);
        t->SetPosition(p);
        return true;
    }

  private:
    float start_ = 0, end_;
    bool snapping_;
};

class RotatePlug final : public TransformPlug {
  public:
    RotatePlug(Transform& t, Vec3 end, RotateMode mode)
        : TransformPlug(t), end_(end), mode_(mode) {}
    // Keeps the start both as a quaternion and as euler angles because the modes need different
    // forms: FastBeyond360 blends angles, the others compose rotations.
    void Capture() override {
        startRotation_ = target().localRotation();
        startEuler_ = target().localEulerAngles();
        endRotation_ = Quat::Euler(end_);
    }
    bool Apply(float k, int increment) override {
        Transform* t = live();
        if (!t)
            return false;
        Quat q;
        switch (mode_) {
            case RotateMode::FastBeyond360:
                q = Quat::Euler(Step(startEuler_, end_, k, increment));
                break;
            case RotateMode::WorldAxisAdd:
                // The added turn stands on the left, so it applies after the start rotation, about
                // the parent's axes. The angles are scaled before conversion: end (0, 90, 0) at k
                // 0.5 in increment 1 gives a turn of (0, 135, 0).
                q = Quat::Euler(end_ * (k + static_cast<float>(increment))) * startRotation_;
                break;
            case RotateMode::LocalAxisAdd:
                // With the turn on the right it applies before the start rotation, and so about
                // the object's own axes.
                q = startRotation_ * Quat::Euler(end_ * (k + static_cast<float>(increment)));
                break;
            default: {
                // Each increment adds one more turn from the start to the end rotation.
                Quat turn = endRotation_ * startRotation_.Inverse();
                // Base is where this increment begins. Going from 30 to 90 degrees about one axis,
                // turn is 60, so increment 2 starts at 150 and ends at 210. The loop makes the
                // cost grow with the increment.
                Quat base = startRotation_;
                for (int i = 0; i < increment; ++i)
                    base = turn * base;
                q = Slerp(base, turn * base, k);
                break;
            }
        }
        // Quaternion products drift from unit length through rounding, so the result is normalized
        // before it is stored.
        t->SetLocalRotation(q.Normalized());
        return true;
    }

  private:
    Vec3 end_;
    RotateMode mode_;
    Quat startRotation_{}, endRotation_{};
    Vec3 startEuler_{};
};

class ScalePlug final : public TransformPlug {
  public:
    ScalePlug(Transform& t, Vec3 end) : TransformPlug(t), end_(end) {}
    void Capture() override { start_ = target().localScale(); }
    bool Apply(float k, int increment) override {
        Transform* t = live();
        if (!t)
            return false;
        t->SetLocalScale(Step(start_, end_, k, increment));
        return true;
    }

  private:
    Vec3 start_{}, end_;
};

class PathPlug final : public TransformPlug {
  public:
    PathPlug(Transform& t, std::vector<Vec3> points, PathType type, PathMode mode, int resolution)
        : TransformPlug(t),
          points_(std::move(points)),
          type_(type),
          mode_(mode),
          resolution_(resolution) {}
    void Capture() override {
        // The curve starts at the target's present position, followed by the given points. They
        // are copied, not moved, so points_ stays whole if Capture runs again. An empty list
        // leaves a single point.
        std::vector<Vec3> all;
        all.reserve(points_.size() + 1);
        all.push_back(target().position());
        all.insert(all.end(), points_.begin(), points_.end());
        curve_.Build(std::move(all), type_, resolution_);
    }
    bool Apply(float k, int increment) override {
        Transform* t = live();
        if (!t)
            return false;
        // Shifts each increment by the distance from first to last point: a path from x 0 to x 4
        // is moved by 8 in increment 2. A path that ends where it began repeats in place.
        Vec3 offset = (curve_.back() - curve_.front()) * static_cast<float>(increment);
        t->SetPosition(curve_.At(k) + offset);
        if (mode_ == PathMode::Ignore)
            return true;
        Vec3 dir = curve_.Direction(k);
        switch (mode_) {
            case PathMode::Full3D:
                // A zero direction has no facing, so the last rotation is kept.
                if (dir.LengthSquared() > 0)
                    t->SetRotation(Quat::LookRotation(dir));
                break;
            case PathMode::TopDown2D: {
                Vec3 flat{dir.x, 0, dir.z};
                // The limit is on the squared length, so it means about 1e-6. A nearly vertical
                // stretch has no usable heading and leaves the rotation as it was.
                if (flat.LengthSquared() > 1e-12f)
                    t->SetRotation(Quat::LookRotation(flat.Normalized()));
                break;
            }
            case PathMode::Sidescroller2D:
                // The angle is measured from +x: direction (0, 1) gives 90 degrees, (-1, 0) gives
                // 180.
                if (dir.x * dir.x + dir.y * dir.y > 1e-12f)
                    t->SetRotation(
                        Quat::AngleAxis(std::atan2(dir.y, dir.x) * kRad2Deg, Vec3::Forward()));
                break;
            default:
                break;
        }
        return true;
    }

  private:
    std::vector<Vec3> points_;
    PathType type_;
    PathMode mode_;
    int resolution_;
    detail::PathCurve curve_;
};

template <class T>
class GetSetPlug final : public TweenPlug {
  public:
    GetSetPlug(Ref<Object> owner, std::function<T()> get, std::function<void(T)> set, T end,
               bool snapping)
        : owner_(std::move(owner)),
          get_(std::move(get)),
          set_(std::move(set)),
          end_(end),
          snapping_(snapping) {}
    // Counts a missing getter or setter as a dead target, since calling an empty std::function
    // throws.
    bool TargetAlive() const override { return owner_ && get_ && set_; }
    // Calls the getter unchecked, so TargetAlive must have returned true beforehand.
    void Capture() override { start_ = get_(); }
    bool Apply(float k, int increment) override {
        if (!TargetAlive())
            return false;
        set_(Snap(Step(start_, end_, k, increment), snapping_));
        return true;
    }

  private:
    Ref<Object> owner_;
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{}, end_;
    bool snapping_;
};

Tween Start(std::unique_ptr<TweenPlug> plug, float duration) {
    return TweenSystem::Current().Add(std::move(plug), duration);
}

}  // namespace

Tween Tweens::Move(Transform& target, Vec3 end, float duration, bool snapping) {
    return Start(std::make_unique<MovePlug>(target, end, false, snapping), duration);
}

Tween Tweens::LocalMove(Transform& target, Vec3 end, float duration, bool snapping) {
    return Start(std::make_unique<MovePlug>(target, end, true, snapping), duration);
}

Tween Tweens::MoveY(Transform& target, float endY, float duration, bool snapping) {
    return Start(std::make_unique<MoveYPlug>(target, endY, snapping), duration);
}

Tween Tweens::LocalRotate(Transform& target, Vec3 end, float duration, RotateMode mode) {
    // An enum can hold a number outside its named values, so it is checked before the plug stores
    // it.
    if (!IsKnownValue(mode)) {
        Log::Error("Tween: unknown rotate mode " + std::to_string(static_cast<int>(mode)) +
                   ", rotating the fast way");
        mode = RotateMode::Fast;
    }
    return Start(std::make_unique<RotatePlug>(target, end, mode), duration);
}

Tween Tweens::Scale(Transform& target, Vec3 end, float duration) {
    return Start(std::make_unique<ScalePlug>(target, end), duration);
}

Tween Tweens::Path(Transform& target, std::vector<Vec3> points, float duration, PathType type,
                   PathMode mode, int resolution) {
    // Logs without returning: the caller still gets a running tween, so its duration and
    // completion callback work as usual.
    if (points.empty())
        Log::Error("Tween: path of '" + target.name() +
                   "' has no points; the object stays where it is");
    if (!IsKnownValue(type)) {
        Log::Error("Tween: unknown path type " + std::to_string(static_cast<int>(type)) +
                   ", using straight segments");
        type = PathType::Linear;
    }
    if (!IsKnownValue(mode)) {
        Log::Error("Tween: unknown path mode " + std::to_string(static_cast<int>(mode)) +
                   ", leaving the rotation alone");
        mode = PathMode::Ignore;
    }
    return Start(std::make_unique<PathPlug>(target, std::move(points), type, mode, resolution),
                 duration);
}

// Whatever get and set capture must live as long as owner, the one lifetime the plug checks.
Tween Tweens::To(Ref<Object> owner, std::function<Vec2()> get, std::function<void(Vec2)> set,
                 Vec2 end, float duration, bool snapping) {
    return Start(std::make_unique<GetSetPlug<Vec2>>(std::move(owner), std::move(get),
                                                    std::move(set), end, snapping),
                 duration);
}

Tween Tweens::To(Ref<Object> owner, std::function<Vec3()> get, std::function<void(Vec3)> set,
                 Vec3 end, float duration, bool snapping) {
    return Start(std::make_unique<GetSetPlug<Vec3>>(std::move(owner), std::move(get),
                                                    std::move(set), end, snapping),
                 duration);
}

Tween Tweens::To(Ref<Object> owner, std::function<float()> get, std::function<void(float)> set,
                 float end, float duration, bool snapping) {
    return Start(std::make_unique<GetSetPlug<float>>(std::move(owner), std::move(get),
                                                     std::move(set), end, snapping),
                 duration);
}

}  // namespace platform
