/*
 * Runs tweens held in reusable slots and reached through small Tween handles. Add fills a slot,
 * Update advances the playing ones through ApplyAt, and Finish or Free ends them. A handle carries
 * the system's serial, a slot index and a generation; its methods look up the current system and
 * ask Find, so calls on an ended tween do nothing or return false or 0. Update walks order_, which
 * keeps the order of creation and is tidied after the pass.
 */
#include "platform/tween/tween.h"

#include <atomic>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {

// State of one tween, reused through free_ after it ends. Its completion callback lives apart, at
// the same index in callbacks_.
struct TweenSystem::Slot {
    uint32_t generation = 1;
    bool active = false;
    bool playing = false;
    bool started = false;  // the plug has read its start value
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool ignoreTimeScale = false;
    int loops = 1;  // -1 endless
    int completedLoops = 0;
    int64_t madeInFrame = 0;
    float duration = 0;
    float delay = 0;
    float delayElapsed = 0;
    float position = 0;  // seconds into the current loop
    std::unique_ptr<TweenPlug> plug;
};

namespace {
// Gives each system its own number, so a handle from one engine's system is not resolved by
// another's. Atomic, so systems made on different threads do not share one.
std::atomic<uint32_t> nextSerial{1};

}  // namespace

TweenSystem::TweenSystem() : serial_(nextSerial++) {}
TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Current() {
    return Engine::Current().System<TweenSystem>();
}

Tween TweenSystem::Add(std::unique_ptr<TweenPlug> plug, float duration) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        callbacks_.emplace_back();
    }
    Slot& s = slots_[index];
    // Slot{} would reset the generation to 1, and an old handle from the slot's first use would
    // match again.
    uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.active = true;
    s.playing = true;
    s.madeInFrame = Time::frameCount();
    s.duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    s.plug = std::move(plug);
    if (s.plug->TargetAlive()) {
        s.plug->Capture();
        s.started = true;
    }
    // Holds the generation too, because a slot freed and reused has an old and a new entry here
    // until Compact runs.
    order_.push_back({index, generation});
    ++activeCount_;
    return Tween(serial_, index, generation);
}

TweenSystem::Slot* TweenSystem::Find(const Tween& t) {
    if (t.system_ != serial_ || t.index_ >= slots_.size())
        return nullptr;
    Slot& s = slots_[t.index_];
    return s.active && s.generation == t.generation_ ? &s : nullptr;
}
const TweenSystem::Slot* TweenSystem::Find(const Tween& t) const {
    return const_cast<TweenSystem*>(this)->Find(t);
}

// Expects an active slot: a second call would put the index into free_ twice. order_ is left alone
// because Update may be walking it; Compact drops the entry later.
void TweenSystem::Free(uint32_t index) {
    Slot& s = slots_[index];
    s.active = false;
    s.playing = false;
    ++s.generation;  // every handle to it reads inactive from now
    s.plug.reset();
    callbacks_[index] = nullptr;
    free_.push_back(index);
    --activeCount_;
    orderStale_ = true;
}

// Returns what the plug returns; Update takes false to mean that the target is gone. Only
// incremental loops hand the plug their number. For Yoyo, loop 3 at t = 0.25 is drawn at 0.75.
bool TweenSystem::ApplyAt(Slot& s, int loop, float t) {
    switch (s.loopType) {
        case LoopType::Yoyo:
            // A backward loop is the forward one played in reverse time.
            return s.plug->Apply(Evaluate(s.ease, loop % 2 == 0 ? t : 1 - t), 0);
        case LoopType::Incremental:
            return s.plug->Apply(Evaluate(s.ease, t), loop);
        default:
            return s.plug->Apply(Evaluate(s.ease, t), 0);
    }
}

void TweenSystem::Finish(uint32_t index, bool runCallback) {
    Slot& s = slots_[index];
    if (s.plug->TargetAlive()) {
        if (!s.started) {
            s.plug->Capture();
            s.started = true;
        }
        // Loops count from 0, so the last of 4 is loop 3, and a Yoyo tween with 4 loops ends back
        // at its start value. An endless one ends as its first loop does.
        ApplyAt(s, s.loops < 0 ? 0 : std::max(s.loops, 1) - 1, 1);
    }
    // The slot goes first, so the callback may start new tweens and sees this one inactive.
    std::function<void()> callback = std::move(callbacks_[index]);
    Free(index);
    if (runCallback && callback)
        callback();
}

void TweenSystem::UpdateFrame() {
    Update(Time::deltaTime(), Time::unscaledDeltaTime());
}

void TweenSystem::Update(float scaledDelta, float unscaledDelta) {
    frame_ = Time::frameCount();
    // Index loop: callbacks may add tweens (growing both vectors) or kill any tween.
    for (size_t k = 0; k < order_.size(); ++k) {
        const uint32_t i = order_[k].index;
        Slot& s = slots_[i];
        if (!s.active || s.generation != order_[k].generation)
            continue;
        if (!s.playing) {
            // Paused and rewound tweens go with their target too.
            if (!s.plug->TargetAlive())
                Free(i);
            continue;
        }
        // Tweens added by callbacks land in order_ during this pass and are reached by it; this
        // keeps them, and others made in this frame, from moving before the next.
        if (s.madeInFrame == frame_)
            continue;
        float dt = s.ignoreTimeScale ? unscaledDelta : scaledDelta;
        if (s.delayElapsed < s.delay) {
            s.delayElapsed += dt;
            if (s.delayElapsed < s.delay)
                continue;
            // What is left after the delay goes into play: with a delay of 0.5 and 0.45 elapsed, a
            // step of 0.1 leaves 0.05.
            dt = s.delayElapsed - s.delay;
            s.delayElapsed = s.delay;
        }
        // For a delayed tween, reading the start value only now picks up whatever moved the target
        // during the delay.
        if (!s.started) {
            if (!s.plug->TargetAlive()) {
                Free(i);
                continue;
            }
            s.plug->Capture();
            s.started = true;
        }
        if (s.duration <= 0) {
            // Nothing to play: every loop ends at once. An endless one holds its end value.
            if (s.loops >= 0)
                Finish(i, true);
            else if (!ApplyAt(s, 0, 1))
                Free(i);
            continue;
        }
        s.position += dt;
        if (s.position >= s.duration) {
            // A long step may cover several loops: 1.3 s at duration 0.5 is 2 whole loops, with
            // 0.3 left after the subtraction below. The cap keeps the cast within int.
            int whole = static_cast<int>(std::min(std::floor(s.position / s.duration), 1e9f));
            if (s.loops >= 0 && s.completedLoops + whole >= std::max(s.loops, 1)) {
                s.completedLoops = std::max(s.loops, 1);
                Finish(i, true);  // may add tweens: `s` is not used after this
                continue;
            }
            // Saturates rather than overflows on an endless tween left running for ages.
            s.completedLoops =
                static_cast<int>(std::min<int64_t>(int64_t{s.completedLoops} + whole, 2000000000));
            s.position -= static_cast<float>(whole) * s.duration;
            // Rounding in the subtraction can dip just below 0.
            if (s.position < 0)
                s.position = 0;
        }
        // A destroyed target stops its tween here, untouched.
        if (!ApplyAt(s, s.completedLoops, s.position / s.duration))
            Free(i);
    }
    Compact();
}

void TweenSystem::Compact() {
    if (!orderStale_)
        return;
    orderStale_ = false;
    // Keeps the surviving entries in order. The generation test drops an old entry whose slot
    // already holds a newer tween, which has its own entry.
    size_t w = 0;
    for (const Entry& e : order_)
        if (slots_[e.index].active && slots_[e.index].generation == e.generation)
            order_[w++] = e;
    order_.resize(w);
}

// Targets stay as they are and no completion callbacks run.
void TweenSystem::KillAll() {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].active)
            Free(i);
}

// ---- handle -----------------------------------------------------------------------------

namespace {
TweenSystem* SystemOf() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<TweenSystem>() : nullptr;
}
}  // namespace

bool Tween::IsActive() const {
    TweenSystem* sys = SystemOf();
    return sys && sys->Find(*this);
}

bool Tween::IsPlaying() const {
    TweenSystem* sys = SystemOf();
    auto* s = sys ? sys->Find(*this) : nullptr;
    return s && s->playing;
}

Tween& Tween::SetEase(Ease ease) {
    TweenSystem* sys = SystemOf();
    if (auto* s = sys ? sys->Find(*this) : nullptr) {
        if (IsKnownValue(ease))
            s->ease = ease;
        else
            Log::Error("Tween: unknown ease " + std::to_string(static_cast<int>(ease)) +
                       ", the ease stays as it was");
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    TweenSystem* sys = SystemOf();
    if (auto* s = sys ? sys->Find(*this) : nullptr) {
        if (!IsKnownValue(type)) {
            Log::Error("Tween: unknown loop type " + std::to_string(static_cast<int>(type)) +
                       ", the loops stay as they were");
        } else if (count < -1) {
            Log::Error("Tween: loop count " + std::to_string(count) +
                       " is below -1 (endless), the loops stay as they were");
        } else {
            s->loops = count == 0 ? 1 : count;
            s->loopType = type;
        }
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenSystem* sys = SystemOf();
    if (auto* s = sys ? sys->Find(*this) : nullptr) {
        s->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
        // Not yet under way: the start value is read again when the delay ends.
        if (s->delay > 0 && s->position == 0 && s->completedLoops == 0 && s->delayElapsed == 0)
            s->started = false;
    }
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    TweenSystem* sys = SystemOf();
    if (auto* s = sys ? sys->Find(*this) : nullptr)
        s->ignoreTimeScale = ignore;
    return *this;
}

// A tween has one callback, so a second call replaces the first.
Tween& Tween::OnComplete(std::function<void()> callback) {
    TweenSystem* sys = SystemOf();
    if (sys && sys->Find(*this))
        sys->callbacks_[index_] = std::move(callback);
    return *this;
}

void Tween::Play() {
    TweenSystem* sys = SystemOf();
    if (auto* s = sys ? sys->Find(*this) : nullptr)
        s->playing = true;
}

void Tween::Pause() {
    TweenSystem* sys = SystemOf();
    if (auto* s = sys ? sys->Find(*this) : nullptr)
        s->playing = false;
}

void Tween::Rewind() {
    TweenSystem* sys = SystemOf();
    auto* s = sys ? sys->Find(*this) : nullptr;
    if (!s)
        return;
    // Stays paused until Play, and the delay then runs again from its beginning.
    s->playing = false;
    s->position = 0;
    s->delayElapsed = 0;
    s->completedLoops = 0;
    // Without a captured start value there is nothing to put back.
    if (s->started && s->plug->TargetAlive())
        TweenSystem::ApplyAt(*s, 0, 0);
}

// With `complete`, jumps to the end value and runs the callback; otherwise the target stays where
// it is and the callback is dropped.
void Tween::Kill(bool complete) {
    TweenSystem* sys = SystemOf();
    if (!sys || !sys->Find(*this))
        return;
    if (complete)
        sys->Finish(index_, true);
    else
        sys->Free(index_);
}

float Tween::Duration() const {
    TweenSystem* sys = SystemOf();
    auto* s = sys ? sys->Find(*this) : nullptr;
    return s ? s->duration : 0;
}

float Tween::Elapsed() const {
    TweenSystem* sys = SystemOf();
    auto* s = sys ? sys->Find(*this) : nullptr;
    return s ? s->position : 0;
}

// Reads 0 once the tween has ended, since its slot is freed then.
int Tween::CompletedLoops() const {
    TweenSystem* sys = SystemOf();
    auto* s = sys ? sys->Find(*this) : nullptr;
    return s ? s->completedLoops : 0;
}

}  // namespace platform
