// What a player sees of a level at this moment: where the hamster is and how it moves, the
// stretches of solid ground along the lane (the gaps lie between them), the obstacles, the
// things a hand can grab with how they move, the finish, and the buttons on screen. Read from
// the scene as it stands; nothing is stepped or tried ahead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/vec.h"

class BaseHoockableObject;
class PlayerMovement;
class WinnableTile;
namespace platform {
class Collider;
}

namespace app {

/// An axis-aligned box in world units.
struct Box {
    platform::Vec3 min, max;
    platform::Vec3 Centre() const { return (min + max) * 0.5f; }
};

/// A stretch of walkable ground along z, its top at `top`.
struct GroundSpan {
    float z0 = 0, z1 = 0, top = 0;
};

struct Obstacle {
    Box box;
    platform::Vec3 velocity;
    bool inLane = true;  // else beside the lane now, moving across it
};

struct Hookable {
    int64_t id = 0;  // instance id of the hookable's component
    std::string name;
    Box box;  // of its solid colliders
    platform::Vec3 velocity;
    bool carrier = false;  // it only carries: it goes where the scene moves it, or stays
};

/// A button of the level flow on screen, by what it does.
struct ScreenButton {
    enum class Kind { Start, Next, Restart, Pause } kind;
    platform::Vec2 centre;  // pixels
    /// A level button with no level manager to act on (a scene opened alone): its click does
    /// nothing.
    bool idle = false;
};

struct HamsterView {
    bool present = false;
    bool alive = false;    // the hamster's movement still runs (no obstacle was hit)
    bool running = false;  // the run has started
    bool won = false;
    bool holding = false;  // a hand holds a hookable
    bool falling = false;  // off its feet
    bool onGround = false;
    int64_t heldId = 0;       // the hookable held, when holding
    platform::Vec3 position;  // the character (feet)
    platform::Vec3 pelvis, pelvisVelocity;
    platform::Vec3 hand;  // the higher hand
    float speed = 0;      // running speed, units/s
    float reach = 0.9f;   // radius of a hand's grab probe
};

struct SceneView {
    int sceneHandle = 0;
    HamsterView hamster;
    std::vector<GroundSpan> ground;  // sorted by z0, not overlapping
    std::vector<Obstacle> obstacles;
    std::vector<Hookable> hookables;
    std::optional<float> finishZ;
    std::vector<ScreenButton> buttons;
    /// A point of the screen that takes presses for the hamster, if any.
    std::optional<platform::Vec2> playArea;
    float gravity = 9.81f;

    /// The ground span under `z`, if any.
    const GroundSpan* GroundAt(float z) const;
    /// The first span that starts after `z`.
    const GroundSpan* GroundAfter(float z) const;
};

/// Builds views frame after frame; keeps the previous positions to tell how things move. What
/// it looks for (the hamster, obstacles, hookables, buttons) is found again only when the
/// scene's objects change; where those things are is read every frame.
class SceneWatcher {
  public:
    /// The scene as it stands after the last frame; `dt` is that frame's length.
    const SceneView& Look(platform::Engine& engine, float dt);
    /// How many times it searched the scene (the rest of the frames reused what it found).
    int searches() const { return searches_; }

  private:
    struct Watched {
        platform::Ref<platform::Collider> collider;
        platform::Vec3 lastCentre;
        bool seen = false;
    };
    struct WatchedHookable {
        platform::Ref<BaseHoockableObject> hookable;
        std::vector<platform::Ref<platform::Collider>> colliders;  // its own solid ones
        platform::Vec3 lastCentre;
        bool seen = false;
        bool carrier = false;
    };
    struct WatchedButton {
        platform::Ref<platform::Component> component;
        ScreenButton::Kind kind;
        bool idle = false;  // bound once, as the button is injected
    };
    void Search(platform::Engine& engine);
    void FindGround(platform::Engine& engine, uint32_t groundMask);
    void LookAtGround();
    SceneView view_;
    int scene_ = 0;
    uint64_t version_ = ~0ull;
    int searches_ = 0;
    platform::Ref<PlayerMovement> movement_;
    platform::Ref<WinnableTile> finish_;
    std::vector<Watched> obstacles_;
    std::vector<WatchedHookable> hookables_;
    std::vector<WatchedButton> buttons_;
    std::vector<platform::Ref<platform::Collider>> groundColliders_;
    std::vector<GroundSpan> ground_;
};

}  // namespace app
