/*
 * Builds a picture of the running scene for each frame: the hamster, the ground ahead, obstacles,
 * things to grab, the finish and the buttons that can be pressed. Look is the entry point. The
 * costly walk over the objects, Search and FindGround, runs only when the scene or the engine's
 * object version has changed; positions and speeds are read anew on each call from the references
 * kept. Those references may have gone empty since the last search, so each is tested before use.
 * The player has to be read before FindGround, because the ground layers come from its data.
 */
#include "app/autoplay/scene_view.h"

#include <algorithm>
#include <cmath>

#include "hookables/BaseHoockableObject.h"
#include "hookables/SimpleParentHoockableObject.h"
#include "level/LevelButtons.h"
#include "level/Tile.h"
#include "level/WinnableTile.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "player/PlayerInput.h"
#include "player/PlayerMovement.h"
#include "player/TagsHolder.h"

using namespace platform;

namespace app {

namespace {

/// The lane's half width: ground beside it is not the track.
constexpr float kLaneHalfWidth = 1.5f;
/// Pieces of ground closer than this along z are one stretch.
constexpr float kJoinGap = 0.3f;

Box BoundsOf(const Collider& c) {
    Box b;
    c.GetWorldBounds(b.min, b.max);
    return b;
}

// Tests for overlap, not for lying inside: a box from x 1.4 to 3 is in the lane, one from 1.5 to 3
// only touches its edge and is not, and one wider than the lane is.
bool InLane(const Box& b) {
    return b.min.x < kLaneHalfWidth && b.max.x > -kLaneHalfWidth;
}

/// Is `object` or one of its parents `ancestor`?
bool Under(const SceneObject& object, const SceneObject& ancestor) {
    // The walk starts at the object itself, so an object counts as being under itself.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (&t->sceneObject() == &ancestor)
            return true;
    return false;
}

std::optional<ScreenButton::Kind> ButtonKind(const std::string& type, const std::string& name) {
    if (type == "StartGameButton")
        return ScreenButton::Kind::Start;
    if (type == "NextLevelButton")
        return ScreenButton::Kind::Next;
    if (type == "RestartLevelButton" || type == "ReloadSceneButton")
        return ScreenButton::Kind::Restart;
    // The type alone does not tell what such a button opens, so its object name decides. One
    // without "Pause" in its name gets no kind, and Search leaves it out.
    if (type == "OpenWindowButton" && name.find("Pause") != std::string::npos)
        return ScreenButton::Kind::Pause;
    return std::nullopt;
}

/// A next or restart button that has no level manager to ask.
bool Idle(Component& button) {
    if (auto* next = dynamic_cast<NextLevelButton*>(&button))
        return !next->HasLevelManager();
    if (auto* restart = dynamic_cast<RestartLevelButton*>(&button))
        return !restart->HasLevelManager();
    return false;
}

}  // namespace

// Both ends belong to the span; over a gap the result is null. The pointer leads into this view's
// ground, so it must not be kept past the next Look, which replaces the spans.
const GroundSpan* SceneView::GroundAt(float z) const {
    for (const GroundSpan& g : ground)
        if (z >= g.z0 && z <= g.z1)
            return &g;
    return nullptr;
}

// The first match is the nearest one because the spans are sorted by z0. With spans 0 to 10 and 12
// to 20, z = 5 and z = 11 both give the second, and z = 12 gives null.
const GroundSpan* SceneView::GroundAfter(float z) const {
    for (const GroundSpan& g : ground)
        if (g.z0 > z)
            return &g;
    return nullptr;
}

// Picks what may count as footing, leaving out triggers, layers outside the mask and obstacles.
// The lane is not tested here, since a platform beside it may move in later; LookAtGround tests it
// each frame.
void SceneWatcher::FindGround(Engine& engine, uint32_t groundMask) {
    groundColliders_.clear();
    for (Collider* c : engine.FindObjectsOfType<Collider>()) {
        const SceneObject& o = c->sceneObject();
        if (c->isTrigger() || !(groundMask & (1u << o.layer())) ||
            o.CompareTag(TagsHolder::OBSTACLE))
            continue;
        // A body that belongs to a Tile still counts, so moving platforms are kept.
        if (o.GetComponentInParent<Rigidbody>() && !o.GetComponentInParent<Tile>())
            continue;  // props that move about are no footing
        if (Tile* tile = o.GetComponentInParent<Tile>(); tile && tile->NeedDead())
            continue;  // deadly ground is no ground
        groundColliders_.push_back(c);
    }
}

// Sorts the pieces in the lane by their start and joins neighbours into stretches. Pieces 0 to 5,
// 5.2 to 9 and 9.5 to 12 give two: 5.2 is within 5 + 0.3 and joins, 9.5 is past 9 + 0.3 and starts
// a new one.
void SceneWatcher::LookAtGround() {
    // Read where the ground is every frame: a platform may move or pulse.
    std::vector<GroundSpan> pieces;
    for (const Ref<Collider>& ref : groundColliders_) {
        Collider* c = ref.get();
        if (!c)
            continue;
        Box b = BoundsOf(*c);
        if (!InLane(b))
            continue;
        pieces.push_back({b.min.z, b.max.z, b.max.y});
    }
    std::sort(pieces.begin(), pieces.end(),
              [](const GroundSpan& a, const GroundSpan& b) { return a.z0 < b.z0; });
    ground_.clear();
    for (const GroundSpan& p : pieces) {
        if (!ground_.empty() && p.z0 <= ground_.back().z1 + kJoinGap) {
            // The maximum matters when a piece lies within the stretch: 2 to 3 after 0 to 5 must
            // not shorten it. The top is the highest of the joined pieces, so a stretch of uneven
            // ground reports its highest point.
            ground_.back().z1 = std::max(ground_.back().z1, p.z1);
            ground_.back().top = std::max(ground_.back().top, p.top);
        } else {
            ground_.push_back(p);
        }
    }
}

// Rebuilds the lists of watched things from all objects. The new lists are filled beside the old
// ones, which are still needed to look up what was known of each component, and replace them only
// at the end.
void SceneWatcher::Search(Engine& engine) {
    ++searches_;
    movement_ = engine.FindObjectOfType<PlayerMovement>();
    finish_ = engine.FindObjectOfType<WinnableTile>();
    // What moved before keeps its last place, so its speed reads right across a search.
    std::vector<Watched> obstacles;
    std::vector<WatchedHookable> hookables;
    std::vector<WatchedButton> buttons;
    for (SceneObject* o : engine.AllObjects()) {
        bool active = o->activeInHierarchy();
        for (Component* c : o->GetComponents<Component>()) {
            if (!active) {
                // Buttons are kept while hidden: a window shows them later.
            } else if (auto* col = dynamic_cast<Collider*>(c)) {
                if (!col->isTrigger() && o->CompareTag(TagsHolder::OBSTACLE)) {
                    // A new obstacle starts unseen, so its first speed reads as zero; a known one
                    // takes over its old entry with the last centre.
                    Watched w{col, {}, false};
                    for (const Watched& old : obstacles_)
                        if (old.collider == col)
                            w = old;
                    obstacles.push_back(w);
                }
            } else if (auto* hk = dynamic_cast<BaseHoockableObject*>(c)) {
                // The continue also passes over the button test below, here and at the end of this
                // branch: a hookable is not taken for a button.
                if (hk->Priority() == BaseHoockableObject::NEVER_GRABBED)
                    continue;
                WatchedHookable w{hk, {}, {}, false, false};
                for (const WatchedHookable& old : hookables_)
                    if (old.hookable == hk)
                        w = old;
                // These are worked out afresh even for a known hookable, as its children may have
                // changed; only its motion history is carried over.
                w.carrier = dynamic_cast<SimpleParentHoockableObject*>(hk) != nullptr;
                w.colliders.clear();
                for (Collider* hc : o->GetComponentsInChildren<Collider>())
                    // Only its own solid colliders, not those of another hookable below it.
                    if (!hc->isTrigger() && hc->GetComponentInParent<BaseHoockableObject>() == hk)
                        w.colliders.push_back(hc);
                hookables.push_back(std::move(w));
                continue;
            }
            // The kind and the idle flag are fixed here and stay as they are until the next
            // search.
            if (auto kind = ButtonKind(c->TypeName(), o->name()))
                buttons.push_back({c, *kind, Idle(*c)});
        }
    }
    obstacles_ = std::move(obstacles);
    hookables_ = std::move(hookables);
    buttons_ = std::move(buttons);
}

// Returns the one view this watcher owns, which the next call overwrites. It is cleared first, so
// whatever is not found this time stays empty instead of showing the last frame.
const SceneView& SceneWatcher::Look(Engine& engine, float dt) {
    SceneView& v = view_;
    v.sceneHandle = engine.activeScene().handle;
    v.hamster = {};
    v.obstacles.clear();
    v.hookables.clear();
    v.buttons.clear();
    v.finishZ.reset();
    v.playArea.reset();
    v.gravity = std::fabs(PhysicsWorld::Get().gravity().y);

    bool changed = v.sceneHandle != scene_ || engine.ObjectsVersion() != version_;
    if (changed)
        Search(engine);

    PlayerMovement* m = movement_.get();
    uint32_t groundMask = kAllLayers;
    // Without the player, its data or its pelvis the hamster stays marked as not present, and
    // ground on every layer is accepted.
    if (m && m->data && m->pelvis) {
        const PlayerCharacteristics& d = *m->data;
        groundMask = d.GroundCheckMask();
        HamsterView& h = v.hamster;
        h.present = true;
        h.alive = m->enabled();
        h.running = m->IsRunning();
        h.won = m->IsWin();
        h.holding = m->IsGrabbing();
        h.falling = m->IsFalling();
        h.onGround = m->IsGround();
        if (h.holding)
            if (BaseHoockableObject* held = m->LastHoockableObject())
                h.heldId = held->GetInstanceID();
        h.position = m->transform().position();
        h.pelvis = m->pelvis->transform().position();
        h.pelvisVelocity = m->pelvis->velocity();
        h.hand = h.pelvis;
        // The higher hand is wanted, but the first hand present replaces the pelvis even when it
        // hangs lower. With the pelvis at height 2 and the hands at 1 and 1.5, the result is 1.5
        // and not 2.
        bool first = true;
        for (Rigidbody* hand : {m->leftHand.get(), m->rightHand.get()}) {
            if (hand && (first || hand->transform().position().y > h.hand.y))
                h.hand = hand->transform().position();
            first = first && !hand;
        }
        h.speed = d.RunningSpeed();
        h.reach = std::max(d.LeftGrabInfo().CheckRadius, d.RightGrabInfo().CheckRadius);
    }

    // This has to wait until the mask has been read from the player above.
    if (changed)
        FindGround(engine, groundMask);
    LookAtGround();
    scene_ = v.sceneHandle;
    version_ = engine.ObjectsVersion();
    v.ground = ground_;

    // Speed is the way the centre moved since the last look divided by dt: from x 1 to 1.2 in 0.1
    // s is 2 per second. On first sight or with dt at 0 it is zero, but the centre is still stored
    // for the next frame.
    auto motion = [&](Vec3& last, bool& seen, Vec3 centre) {
        Vec3 velocity = !seen || dt <= 0 ? Vec3{} : (centre - last) / dt;
        last = centre;
        seen = true;
        return velocity;
    };
    for (Watched& w : obstacles_) {
        Collider* c = w.collider.get();
        if (!c)
            continue;
        Box b = BoundsOf(*c);
        // Taken before the lane test, so an obstacle beside the lane builds up a history and its
        // sideways speed is known.
        Vec3 velocity = motion(w.lastCentre, w.seen, b.Centre());
        // Beside the lane an obstacle counts only while it moves across it: it may walk in.
        if (InLane(b))
            v.obstacles.push_back({b, velocity, true});
        else if (std::fabs(velocity.x) > 0.1f)
            v.obstacles.push_back({b, velocity, false});
    }
    for (WatchedHookable& w : hookables_) {
        BaseHoockableObject* hk = w.hookable.get();
        if (!hk || !hk->enabled()) {
            // Forgetting the motion keeps a hookable that comes back elsewhere from showing its
            // jump as a huge speed. The same is done below when it has no collider left or is
            // outside the lane.
            w.seen = false;
            continue;
        }
        bool any = false;
        Box box;
        for (const Ref<Collider>& ref : w.colliders) {
            Collider* c = ref.get();
            if (!c)
                continue;
            Box b = BoundsOf(*c);
            // Grows one box around all colliders; the first is taken as it is, so the default box
            // does not enter into it.
            box = any ? Box{{std::min(box.min.x, b.min.x), std::min(box.min.y, b.min.y),
                             std::min(box.min.z, b.min.z)},
                            {std::max(box.max.x, b.max.x), std::max(box.max.y, b.max.y),
                             std::max(box.max.z, b.max.z)}}
                      : b;
            any = true;
        }
        if (!any || !InLane(box)) {
            w.seen = false;
            continue;
        }
        v.hookables.push_back({hk->GetInstanceID(), hk->NameForAnalitycs(), box,
                               motion(w.lastCentre, w.seen, box.Centre()), w.carrier});
    }
    if (WinnableTile* finish = finish_.get())
        v.finishZ = finish->transform().position().z;

    // Buttons a person could press: on screen, interactable and not covered by anything.
    if (EventSystem* events = EventSystem::Current()) {
        for (const WatchedButton& b : buttons_) {
            Component* c = b.component.get();
            if (!c || !c->enabled() || !c->sceneObject().activeInHierarchy())
                continue;
            auto* rect = c->sceneObject().GetComponent<RectTransform>();
            if (!rect)
                continue;
            // The press would go to the centre, so that point is tested: the topmost graphic there
            // must be the button itself or something below it, such as its label.
            Vec2 centre = rect->ScreenRect().center();
            Graphic* top = events->Raycast(centre);
            if (top && Under(top->sceneObject(), c->sceneObject()))
                v.buttons.push_back({b.kind, centre, b.idle});
        }
        // The play area: the screen's centre, or failing that a point of a coarse grid.
        float w = static_cast<float>(Screen::width()), hgt = static_cast<float>(Screen::height());
        // Try 0 is the centre, the others step through five columns and five rows: i = 7 is column
        // 2, row 1, at 0.5 of the width and 0.3 of the height. The first point that hits stops the
        // loop.
        for (int i = 0; i < 25 && !v.playArea; ++i) {
            Vec2 p = i == 0 ? Vec2{w * 0.5f, hgt * 0.5f}
                            : Vec2{w * (0.1f + 0.2f * (i % 5)), hgt * (0.1f + 0.2f * (i / 5))};
            // The topmost graphic must have a PlayerInput on it or above it, so a point covered by
            // a window or button outside it is passed over. If no point fits, playArea stays
            // empty.
            if (Graphic* top = events->Raycast(p); top && top->GetComponentInParent<PlayerInput>())
                v.playArea = p;
        }
    }
    return v;
}

}  // namespace app
