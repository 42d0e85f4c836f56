// The tweening library: tweens that animate a transform (position, local position, world
// height, local rotation, scale, a path through points) or any value reached through a getter
// and a setter (a rect transform's anchored position, any float or vector), with eases, loops,
// a delay, scaled or unscaled time and a completion callback. Tweens are updated once per frame
// by the TweenSystem in the engine's tween phase (see Engine::Frame). Targets are held weakly:
// a tween whose target is destroyed stops without touching it.
//
//   Tweens::Move(transform, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo)
//       .OnComplete([] { ... });
//
// A tween starts on its own and reads its start value from the target when it is made (a
// delayed one reads it when its delay ends). The frame it is made in does not advance it: it
// moves from the next frame's tween phase on. When its last loop ends it lands on its final
// value, is removed, and then its completion callback runs; its handle reads inactive from
// then on.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/math/vec.h"
#include "platform/tween/ease.h"

namespace platform {

class Transform;

/// How a tween repeats. Stored in authored fields by value.
enum class LoopType {
    Restart = 0,      // every loop plays from the start value to the end value
    Yoyo = 1,         // odd loops play back from the end value to the start value
    Incremental = 2,  // every loop continues from where the last one ended
};
constexpr bool IsKnownValue(LoopType t) {
    return static_cast<int>(t) >= 0 && static_cast<int>(t) <= 2;
}

/// How a rotate tween turns toward its end angles.
enum class RotateMode {
    Fast = 0,           // shortest way to the end rotation, never more than 180 degrees
    FastBeyond360 = 1,  // interpolates the euler angles, so (0, 720, 0) turns twice
    WorldAxisAdd = 2,   // the end angles are added to the start rotation about parent axes
    LocalAxisAdd = 3,   // the end angles are added about the object's own axes
};
constexpr bool IsKnownValue(RotateMode m) {
    return static_cast<int>(m) >= 0 && static_cast<int>(m) <= 3;
}

/// Shape of a path through its points.
enum class PathType {
    Linear = 0,      // straight segments
    CatmullRom = 1,  // a smooth curve through every point
};
constexpr bool IsKnownValue(PathType t) {
    return static_cast<int>(t) >= 0 && static_cast<int>(t) <= 1;
}

/// Whether and how a path tween turns its transform along the path.
enum class PathMode {
    Ignore = 0,          // rotation untouched
    Full3D = 1,          // +z looks along the path
    TopDown2D = 2,       // turns about y only, looking along the path's horizontal direction
    Sidescroller2D = 3,  // turns about z only, +x along the path in the x-y plane
};
constexpr bool IsKnownValue(PathMode m) {
    return static_cast<int>(m) >= 0 && static_cast<int>(m) <= 3;
}

/// What a tween animates. Made by the Tweens functions; custom targets subclass it.
class TweenPlug {
  public:
    virtual ~TweenPlug() = default;
    /// False once the target is destroyed; the tween then stops without calling Apply.
    virtual bool TargetAlive() const = 0;
    /// Reads the start value from the target (when the tween is made, or after its delay).
    virtual void Capture() = 0;
    /// Sets the target to the value at eased progress `k` (0 start, 1 end, may overshoot) of
    /// loop `increment` of an incremental tween (0 otherwise): start + (end - start) * (k + i).
    /// Returns false, writing nothing, when the target is gone (one call per frame does both).
    virtual bool Apply(float k, int increment) = 0;
};

/// Handle of a tween. Cheap to copy; reads inactive once the tween is killed or complete, and
/// every operation on an inactive handle does nothing. The setters return the handle so they
/// chain; set them in the frame the tween is made.
class Tween {
  public:
    Tween() = default;

    /// The tween exists: made and neither killed nor complete.
    bool IsActive() const;
    /// Active, and neither paused nor rewound (a tween waiting out its delay is playing).
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween&) const = default;

    /// Unknown values are logged and ignored.
    Tween& SetEase(Ease ease);
    /// `count` loops (-1 endless, 0 counts as 1) repeating as `type`. Unknown types and counts
    /// below -1 are logged and ignored.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Seconds to wait before the first loop; negative values count as 0. The start value is
    /// then read when the wait ends.
    Tween& SetDelay(float seconds);
    /// True: advances on unscaled time, so it runs on while the time scale is 0.
    Tween& SetIgnoreTimeScale(bool ignore);
    /// Runs once, after the last loop ends (never for endless tweens or killed ones).
    Tween& OnComplete(std::function<void()> callback);

    /// Resumes a paused or rewound tween.
    void Play();
    void Pause();
    /// Back to the very beginning, delay included, with the target at the start value (when
    /// the tween had started); leaves the tween paused.
    void Rewind();
    /// Removes the tween. With `complete` it first lands on its final value and runs its
    /// completion callback; without, the target stays where it is and no callback runs.
    void Kill(bool complete = false);

    /// Seconds of one loop.
    float Duration() const;
    /// Seconds played in the current loop (0 during the delay).
    float Elapsed() const;
    /// Loops finished so far.
    int CompletedLoops() const;

  private:
    friend class TweenSystem;
    Tween(uint32_t system, uint32_t index, uint32_t generation)
        : system_(system), index_(index), generation_(generation) {}
    uint32_t system_ = 0;  // serial of the TweenSystem that made it (0: none)
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

/// Updates every tween of one engine, in the engine's tween phase, oldest first. Every engine has
/// one from the start.
class TweenSystem : public EngineSystem {
  public:
    TweenSystem();
    ~TweenSystem() override;

    /// The current engine's tween system.
    static TweenSystem& Current();

    /// Starts a tween of `plug` lasting `duration` seconds per loop.
    Tween Add(std::unique_ptr<TweenPlug> plug, float duration);
    /// Advances every playing tween by the frame's delta (scaled or unscaled per tween).
    void UpdateFrame();
    /// Advances every playing tween by the given deltas, as one frame would.
    void Update(float scaledDelta, float unscaledDelta);
    /// Tweens that exist (playing, paused or rewound).
    int ActiveCount() const { return activeCount_; }
    /// Kills every tween without completing it.
    void KillAll();

  private:
    friend class Tween;
    struct Slot;
    Slot* Find(const Tween& t);
    const Slot* Find(const Tween& t) const;
    void Free(uint32_t index);
    void Compact();
    void Finish(uint32_t index, bool runCallback);
    static bool ApplyAt(Slot& s, int loop, float t);

    uint32_t serial_;
    struct Entry {
        uint32_t index;
        uint32_t generation;
    };
    std::vector<Slot> slots_;
    std::vector<std::function<void()>> callbacks_;  // by slot; kept apart from the hot data
    std::vector<uint32_t> free_;
    // Tweens in the order they were made, which is the order they update in, so a later tween
    // of the same target wins. Entries of removed tweens are dropped after each update.
    std::vector<Entry> order_;
    bool orderStale_ = false;  // a tween was removed since the last compaction
    int activeCount_ = 0;
    int64_t frame_ = -1;  // frame count at the last update; tweens made in it wait a frame
};

/// A target whose value is reached through a getter and a setter, such as a rect transform's
/// anchored position (`anchoredPosition()` / `SetAnchoredPosition(Vec2)`).
template <class R>
concept AnchoredTarget = std::derived_from<R, Object> && requires(R& r, Vec2 v) {
    { r.anchoredPosition() } -> std::convertible_to<Vec2>;
    r.SetAnchoredPosition(v);
};

/// Makers of the library's tweens. Each one starts at once (see the file comment).
class Tweens {
  public:
    /// World position to `end`. `snapping` rounds every value to whole units.
    static Tween Move(Transform& target, Vec3 end, float duration, bool snapping = false);
    /// Local position to `end`.
    static Tween LocalMove(Transform& target, Vec3 end, float duration, bool snapping = false);
    /// World height to `endY`; x and z stay free for other motion.
    static Tween MoveY(Transform& target, float endY, float duration, bool snapping = false);
    /// Local rotation to the euler angles `end` (degrees).
    static Tween LocalRotate(Transform& target, Vec3 end, float duration,
                             RotateMode mode = RotateMode::Fast);
    /// Local scale to `end`.
    static Tween Scale(Transform& target, Vec3 end, float duration);
    static Tween Scale(Transform& target, float end, float duration) {
        return Scale(target, Vec3{end, end, end}, duration);
    }
    /// World position from where the transform stands through `points` in order, at even
    /// speed. `resolution`: samples per segment that measure a curved path (10 is typical).
    /// An empty list is logged and the object stays where it is for the tween's length.
    static Tween Path(Transform& target, std::vector<Vec3> points, float duration,
                      PathType type = PathType::Linear, PathMode mode = PathMode::Ignore,
                      int resolution = 10);

    /// A two-float value through a getter and a setter, alive while `owner` is.
    static Tween To(Ref<Object> owner, std::function<Vec2()> get, std::function<void(Vec2)> set,
                    Vec2 end, float duration, bool snapping = false);
    static Tween To(Ref<Object> owner, std::function<Vec3()> get, std::function<void(Vec3)> set,
                    Vec3 end, float duration, bool snapping = false);
    static Tween To(Ref<Object> owner, std::function<float()> get, std::function<void(float)> set,
                    float end, float duration, bool snapping = false);

    /// A rect transform's anchored position to `end`.
    template <AnchoredTarget R>
    static Tween AnchoredMove(R& rect, Vec2 end, float duration, bool snapping = false) {
        R* r = &rect;  // only used while the Ref below says it is alive
        return To(
            Ref<Object>(r), [r] { return Vec2(r->anchoredPosition()); },
            [r](Vec2 v) { r->SetAnchoredPosition(v); }, end, duration, snapping);
    }
};

}  // namespace platform
