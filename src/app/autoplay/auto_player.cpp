#include "app/autoplay/auto_player.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace app {

namespace {

/// What letting go adds to the hamster's motion, as a player learns it by watching (units/s).
constexpr float kPushUp = 4.5f;
constexpr float kPushForward = 4.5f;
/// A limp hamster slides along the ground, slowing at about this rate (units/s²), and gets up
/// once slower than kGetUpSpeed.
constexpr float kSlideBraking = 4.0f;
constexpr float kGetUpSpeed = 5.0f;
/// Shortest hold a person makes (seconds).
constexpr double kShortestHold = 0.2;
/// The pelvis rests this high above the ground it lies on.
constexpr float kPelvisRest = 0.3f;
/// The body's reach around the pelvis, for clearing obstacles: the legs hang below it.
constexpr float kBodyRadius = 0.5f;
constexpr float kLegsBelow = 1.0f;
/// A limp body falls a little faster than a stone: it is pulled down by its hanging limbs.
constexpr float kFallScale = 1.1f;
/// How far ahead a hazard makes a hookable worth taking (units).
constexpr float kHazardLookAhead = 25.0f;
/// Longest hold before letting go whatever comes (seconds): longer than a car waits and crosses.
constexpr double kLongestHold = 9.0;
/// No headway for this long while playing and the level is restarted (seconds).
constexpr double kStuckTime = 5.0;
/// A hookable the run brings within a hand's reach in this long is in reach to a person's eye
/// (seconds).
constexpr float kSeeAhead = 0.5f;
/// Time the finger needs between two presses (seconds).
constexpr double kRepressTime = 0.05;

}  // namespace

AutoPlayer::AutoPlayer(uint64_t seed, Style style)
    : rng_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull), style_(style) {
    NewScene();
}

float AutoPlayer::Reaction() {
    // Clamped: no one reacts at once, and a very slow draw is not a person paying attention.
    float t = std::normal_distribution<float>(kReactionMean, kReactionSd)(rng_);
    return std::clamp(t, 0.1f, 0.6f);
}

bool AutoPlayer::FollowOrders(const SceneView& view, std::vector<PointerAction>& out) {
    const HamsterView& h = view.hamster;
    if (orders_.releaseAt >= 0 && h.holding) {
        if (frame_ < orders_.releaseAt)
            return true;  // hold on
        letGoOf_ = h.heldId;
        letGoAt_ = clock_;
        wasHolding_ = false;
        target_ = 0;
        Press(out, false, downAt_);
        orders_.releaseAt = -1;
        return true;
    }
    if (orders_.pressAt < 0)
        return false;
    if (h.holding || frame_ >= orders_.pressAt + orders_.holdFor) {
        orders_.pressAt = -1;  // it grabbed, or gave up: play on
        return false;
    }
    if (frame_ < orders_.pressAt)
        Press(out, false, downAt_);
    else if (!down_)
        Press(out, true, *view.playArea);
    return true;
}

void AutoPlayer::NewScene() {
    target_ = 0;
    letGoOf_ = 0;
    letGoAt_ = -1;
    wasHolding_ = false;
    releaseDelay_ = -1;
    buttonSeenAt_ = -1;
    pressDue_ = -1;
    releaseDue_ = -1;
    stuck_ = false;
    progressAt_ = clock_;
    progressZ_ = -1e9f;
    lead_ = Uniform(0.15f, 0.3f);
    margin_ = Uniform(2.0f, 3.5f);
    buttonDelay_ = Uniform(0.35f, 0.9f);
}

void AutoPlayer::Press(std::vector<PointerAction>& out, bool down, Vec2 at) {
    if (down == down_)
        return;
    down_ = down;
    if (down) {
        downAt_ = at;
        downSince_ = clock_;
    } else {
        upSince_ = clock_;
    }
    out.push_back({down, down ? at : downAt_});
}

AutoPlayer::Flight AutoPlayer::Throw(const SceneView& view, Vec3 p, Vec3 v, int64_t ignore) const {
    Flight f;
    constexpr float step = 1.0f / 60.0f;
    float lowest = view.ground.empty() ? p.y - 20 : p.y;
    for (const GroundSpan& g : view.ground)
        lowest = std::min(lowest, g.top);
    for (float t = step; t < 4.0f; t += step) {
        float fall = view.gravity * kFallScale;
        Vec3 q{p.x + v.x * t, p.y + v.y * t - 0.5f * fall * t * t, p.z + v.z * t};
        for (const Obstacle& o : view.obstacles) {
            Vec3 shift = o.velocity * t;
            if (q.x + kBodyRadius > o.box.min.x + shift.x &&
                q.x - kBodyRadius < o.box.max.x + shift.x &&
                q.z + kBodyRadius > o.box.min.z + shift.z &&
                q.z - kBodyRadius < o.box.max.z + shift.z &&
                q.y - kLegsBelow < o.box.max.y + shift.y &&
                q.y + kBodyRadius > o.box.min.y + shift.y) {
                f.hitsObstacle = true;
                return f;
            }
        }
        if (!f.reachesHookable)
            for (const Hookable& h : view.hookables) {
                if (h.id == ignore || h.box.min.z < p.z)
                    continue;
                Vec3 c = h.box.Centre() + h.velocity * t;
                Vec3 half = (h.box.max - h.box.min) * 0.5f;
                float dz = std::max(0.0f, std::fabs(q.z - c.z) - half.z);
                float dy = std::max(0.0f, std::fabs(q.y + 0.5f - c.y) - half.y);
                if (dz * dz + dy * dy < 1.0f)
                    f.reachesHookable = h.id;
            }
        if (const GroundSpan* g = view.GroundAt(q.z);
            g && v.y - fall * t < 0 && q.y <= g->top + kPelvisRest && q.y > g->top - 1.0f) {
            f.lands = true;
            f.z = q.z;
            f.span = g;
            return f;
        }
        if (q.y < lowest - 3)
            return f;
    }
    return f;
}

std::optional<float> AutoPlayer::HazardEndAfter(const SceneView& view, float z,
                                                float within) const {
    std::optional<float> best;
    float bestStart = within;
    // A gap: the ground under (or just ahead of) z ends and the next stretch starts later.
    const GroundSpan* here = view.GroundAt(z);
    float gapStart = here ? here->z1 : z;
    if (const GroundSpan* next = view.GroundAfter(gapStart); next && gapStart < bestStart) {
        bestStart = gapStart;
        best = next->z0;
    } else if (!next && here && view.finishZ && *view.finishZ > here->z1 && gapStart < bestStart) {
        bestStart = gapStart;
        best = *view.finishZ;
    }
    for (const Obstacle& o : view.obstacles)
        if (o.inLane && o.box.max.z > z && o.box.min.z < bestStart) {
            bestStart = o.box.min.z;
            best = o.box.max.z;
        }
    return best;
}

float AutoPlayer::Slide(float vz) {
    vz = std::max(vz * 0.9f, 0.0f);
    return 2.0f + std::max(0.0f, (vz * vz - kGetUpSpeed * kGetUpSpeed) / (2 * kSlideBraking));
}

bool AutoPlayer::HookableBetween(const SceneView& view, float z0, float z1, int64_t ignore) const {
    for (const Hookable& k : view.hookables)
        if (k.id != ignore && k.box.max.z > z0 && k.box.min.z < z1)
            return true;
    return false;
}

std::optional<float> AutoPlayer::HazardStartAfter(const SceneView& view, float z) const {
    std::optional<float> start;
    const GroundSpan* here = view.GroundAt(z);
    if (here && view.GroundAfter(here->z1))
        start = here->z1;
    else if (!here && view.GroundAfter(z))
        start = z;
    for (const Obstacle& o : view.obstacles)
        if (o.inLane && o.box.max.z > z && (!start || o.box.min.z < *start))
            start = o.box.min.z;
    if (start && view.finishZ && *view.finishZ < *start)
        return std::nullopt;  // the finish comes first
    return start;
}

bool AutoPlayer::SafeLanding(const SceneView& view, const Flight& f, float vz, int64_t held) const {
    if (!f.lands || f.hitsObstacle || f.z < crossTo_ + margin_)
        return false;
    if (view.finishZ && f.z >= *view.finishZ)
        return true;
    // It slides on and gets up: it must stop before the next hazard, or pass something to
    // grab on the way.
    float stop = f.z + Slide(vz);
    std::optional<float> next = HazardStartAfter(view, f.z);
    if (!next || stop < *next - 1.0f)
        return true;
    return HookableBetween(view, f.z + 1.0f, *next, held) && f.z < *next - 3.0f;
}

const Hookable* AutoPlayer::PressTarget(const SceneView& view) const {
    const HamsterView& h = view.hamster;
    bool runs = h.onGround && !h.falling;
    float speed = std::max(runs ? h.speed : h.pelvisVelocity.z, 1.0f);
    std::optional<float> hazard = HazardStartAfter(view, h.position.z);
    if (!hazard)
        return nullptr;
    // Off its feet it goes where its throw and slide take it: a hookable is wanted when that
    // ends in the hazard ahead with nothing else to grab before it.
    float stop = h.pelvis.z;
    if (!runs) {
        Flight f = h.onGround ? Flight{true, false, h.pelvis.z, view.GroundAt(h.pelvis.z), 0}
                              : Throw(view, h.pelvis, h.pelvisVelocity, 0);
        if (f.lands && !f.hitsObstacle) {
            stop = f.z + Slide(h.pelvisVelocity.z);
            if (f.z > *hazard + margin_)
                return nullptr;  // carried over it already
        } else {
            stop = 1e9f;
        }
    }
    const Hookable* best = nullptr;
    for (const Hookable& k : view.hookables) {
        if (k.id == letGoOf_ && clock_ - letGoAt_ < 1.5)
            continue;
        float ahead = k.box.min.z - h.hand.z;
        // A person sees it come in reach (the run carries the hand to it within kSeeAhead) and
        // reacts then; the sure player times its press to reach it.
        float lead = style_ == Style::Human ? kSeeAhead : lead_;
        if (k.box.max.z < h.hand.z - 0.3f || ahead > speed * lead + h.reach)
            continue;
        if (k.box.min.y > h.hand.y + h.reach + 1.5f || k.box.max.y < h.hand.y - h.reach - 1.0f)
            continue;
        if (*hazard > k.box.max.z + kHazardLookAhead)
            continue;
        // Sliding to a stop well before the hazard, with another hookable still to come.
        if (!runs && stop < *hazard - 1.0f && HookableBetween(view, stop, *hazard, k.id))
            continue;
        if (!best || k.box.min.z < best->box.min.z)
            best = &k;
    }
    return best;
}

bool AutoPlayer::ShouldLetGo(const SceneView& view) {
    const HamsterView& h = view.hamster;
    if (clock_ - holdSince_ > kLongestHold)
        return true;
    if (clock_ - holdSince_ < kShortestHold)
        return false;
    // A car throws with little more than the swing under it: wait for it to set off, and ride
    // it while there is no ground under it.
    for (const Hookable& k : view.hookables)
        if (k.id == h.heldId && k.carrier &&
            (k.box.Centre().z < heldFromZ_ + 1.0f || !view.GroundAt(k.box.Centre().z)))
            return false;
    Vec3 v = h.pelvisVelocity + Vec3{0, kPushUp, kPushForward};
    Flight f = Throw(view, h.pelvis, v, h.heldId);
    if (SafeLanding(view, f, v.z, h.heldId))
        return true;
    // Or a throw toward the next hookable over a gap too wide for one.
    return f.reachesHookable && !f.hitsObstacle && !f.lands && h.pelvisVelocity.z > 1.0f;
}

std::vector<PointerAction> AutoPlayer::Decide(Engine& engine, float dt) {
    std::vector<PointerAction> out;
    clock_ += dt;
    ++frame_;
    const SceneView& view = watcher_.Look(engine, dt);
    if (view.sceneHandle != sceneHandle_) {
        sceneHandle_ = view.sceneHandle;
        Press(out, false, downAt_);
        clickFrames_ = -1;
        NewScene();
    }

    // A click under way: let go of the button.
    if (clickFrames_ >= 0) {
        if (clickFrames_-- == 0)
            Press(out, false, downAt_);
        return out;
    }

    const HamsterView& h = view.hamster;
    bool playing = h.present && h.alive && h.running && !h.won;
    if (!playing || h.holding || std::fabs(h.pelvis.z - progressZ_) > 1.0f) {
        progressZ_ = h.pelvis.z;
        progressAt_ = clock_;
    }
    stuck_ = stuck_ || clock_ - progressAt_ > kStuckTime;

    // Buttons come first: a person reads the window, then taps.
    if (!view.buttons.empty() && (!playing || stuck_)) {
        if (down_) {
            Press(out, false, downAt_);
            return out;
        }
        if (buttonSeenAt_ < 0)
            buttonSeenAt_ = clock_;
        if (clock_ - buttonSeenAt_ < buttonDelay_ || clock_ - upSince_ < kRepressTime)
            return out;
        const ScreenButton* pick = nullptr;
        for (ScreenButton::Kind kind : {ScreenButton::Kind::Next, ScreenButton::Kind::Restart,
                                        ScreenButton::Kind::Start, ScreenButton::Kind::Pause})
            for (const ScreenButton& b : view.buttons)
                if (!pick && b.kind == kind && (kind != ScreenButton::Kind::Pause || stuck_))
                    pick = &b;
        if (!pick ||
            (pick->kind == ScreenButton::Kind::Next && clock_ - buttonSeenAt_ < finishWatch_))
            return out;
        if (pick->idle) {
            finished_ = true;
            return out;
        }
        gaveUp_ = gaveUp_ || pick->kind == ScreenButton::Kind::Pause;
        Press(out, true, pick->centre);
        clickFrames_ = static_cast<int>(Uniform(2, 6));
        buttonSeenAt_ = -1;
        buttonDelay_ = Uniform(0.35f, 0.9f);
        return out;
    }
    buttonSeenAt_ = -1;

    if (!playing || !view.playArea) {
        Press(out, false, downAt_);
        return out;
    }
    if (FollowOrders(view, out))
        return out;

    if (h.holding) {
        if (!wasHolding_) {
            wasHolding_ = true;
            holdSince_ = clock_;
            crossTo_ = HazardEndAfter(view, h.position.z, 1e9f).value_or(h.position.z);
            heldFromZ_ = h.hand.z;
            for (const Hookable& k : view.hookables)
                if (k.id == h.heldId)
                    heldFromZ_ = k.box.Centre().z;
            releaseDelay_ = -1;
            releaseDue_ = -1;
        }
        if (style_ == Style::Human) {
            // It sees the moment, and the finger lifts a reaction time later.
            if (releaseDue_ < 0 && ShouldLetGo(view))
                releaseDue_ = clock_ + Reaction();
            if (releaseDue_ >= 0 && clock_ >= releaseDue_) {
                letGoOf_ = h.heldId;
                letGoAt_ = clock_;
                wasHolding_ = false;
                target_ = 0;
                releaseDue_ = -1;
                Press(out, false, downAt_);
            }
            return out;
        }
        if (releaseDelay_ < 0 && ShouldLetGo(view))
            releaseDelay_ = static_cast<int>(Uniform(0, 2.99f));
        if (releaseDelay_ >= 0 && releaseDelay_-- == 0) {
            letGoOf_ = h.heldId;
            letGoAt_ = clock_;
            wasHolding_ = false;
            target_ = 0;
            Press(out, false, downAt_);
            lead_ = Uniform(0.15f, 0.3f);
            margin_ = Uniform(2.0f, 3.5f);
        }
        return out;
    }
    wasHolding_ = false;

    const Hookable* want = PressTarget(view);
    if (down_) {
        // Reaching for nothing any more: lift the finger.
        bool stillThere = false;
        for (const Hookable& k : view.hookables)
            stillThere = stillThere || (k.id == target_ && k.box.max.z > h.hand.z - 1.5f);
        if (!stillThere && !want)
            Press(out, false, downAt_);
        else if (want)
            target_ = want->id;
        return out;
    }
    if (style_ == Style::Human) {
        // It sees the hookable come in reach, and presses a reaction time later.
        if (want && pressDue_ < 0) {
            pressDue_ = clock_ + Reaction();
            target_ = want->id;
        }
        if (pressDue_ >= 0 && clock_ >= pressDue_ && clock_ - upSince_ >= kRepressTime) {
            pressDue_ = -1;
            Press(out, true, *view.playArea);
        }
        return out;
    }
    if (want && clock_ - upSince_ >= kRepressTime) {
        target_ = want->id;
        Press(out, true, *view.playArea);
    }
    return out;
}

}  // namespace app
