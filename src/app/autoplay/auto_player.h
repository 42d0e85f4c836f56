// A player that plays by itself, only through the pointer: it presses the level's buttons
// (start, next after a win, restart after a loss) and holds the finger when a hand can reach
// something to grab before a gap or an obstacle, then lets go when the throw it judges from
// what it sees (where the hamster is, how it moves, where the ground and the obstacles are)
// lands safely beyond. It never steps the game ahead to try an outcome. Its seed varies its
// timing a little, as people vary. The human-like style acts only on what a person sees: it
// presses a reaction time after a hookable comes in reach and lets go a reaction time after it
// sees the moment. A sweep can order a press or a release at a given frame.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "app/autoplay/scene_view.h"

namespace app {

/// One press or release of pointer 0 at a point of the screen (pixels).
struct PointerAction {
    bool down = false;
    platform::Vec2 position;
};

/// A person's reaction time: normal, mean 0.28 s, standard deviation 0.06 s.
constexpr float kReactionMean = 0.28f;
constexpr float kReactionSd = 0.06f;

/// What a sweep orders the player to do, by frame (0-based, as the run counts them).
struct PlayerOrders {
    int64_t pressAt = -1;    // press here, and make no press for the hamster before it
    int64_t holdFor = 180;   // frames that press is held when it grabs nothing
    int64_t releaseAt = -1;  // let go here, and not before it
};

class AutoPlayer {
  public:
    enum class Style { Sure, Human };
    explicit AutoPlayer(uint64_t seed, Style style = Style::Sure);

    void Order(const PlayerOrders& orders) { orders_ = orders; }
    /// The hamster got nowhere for a while and the player paused the game to give the level up.
    bool GaveUp() const { return gaveUp_; }
    /// The level is over and the button it would press next has nothing to act on (a scene
    /// opened alone has no next level and no restart): there is nothing left to play.
    bool Finished() const { return finished_; }
    /// A person watching in a window sees the finish out before pressing Next: Next waits this
    /// long after the win window shows (seconds; 0, the default, plays on as soon as it reads
    /// the window).
    void WatchFinishFor(float seconds) { finishWatch_ = seconds; }

    /// Looks at the scene after the last frame (of `dt` unscaled seconds) and returns the
    /// presses to make before the next one.
    std::vector<PointerAction> Decide(platform::Engine& engine, float dt);

  private:
    struct Flight {
        bool lands = false;  // on ground, without meeting an obstacle
        bool hitsObstacle = false;
        float z = 0;  // where it lands
        const GroundSpan* span = nullptr;
        int64_t reachesHookable = 0;  // a hookable ahead that the flight passes within reach of
    };
    /// Where a body at `p` moving at `v` comes down, by the plain throw a player pictures.
    Flight Throw(const SceneView& view, platform::Vec3 p, platform::Vec3 v, int64_t ignore) const;
    /// The end of the first gap or obstacle ahead of `z`, if any starts before `within`.
    std::optional<float> HazardEndAfter(const SceneView& view, float z, float within) const;
    bool SafeLanding(const SceneView& view, const Flight& f, float vz, int64_t held) const;
    /// Where the next gap or obstacle ahead of `z` starts, unless the finish comes first.
    std::optional<float> HazardStartAfter(const SceneView& view, float z) const;
    bool HookableBetween(const SceneView& view, float z0, float z1, int64_t ignore) const;
    /// How far a limp hamster landing at `vz` slides before it is up and running again.
    static float Slide(float vz);
    const Hookable* PressTarget(const SceneView& view) const;
    bool ShouldLetGo(const SceneView& view);
    void Press(std::vector<PointerAction>& out, bool down, platform::Vec2 at);
    void NewScene();
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    float Reaction();
    /// The orders of a sweep, when one is on for this frame: true when they settled the frame.
    bool FollowOrders(const SceneView& view, std::vector<PointerAction>& out);

    std::mt19937_64 rng_;
    Style style_;
    PlayerOrders orders_;
    int64_t frame_ = -1;
    double pressDue_ = -1;    // human-like: when the finger goes down for what came in reach
    double releaseDue_ = -1;  // human-like: when the finger lifts for the moment it saw
    SceneWatcher watcher_;
    double clock_ = 0;  // unscaled seconds seen
    int sceneHandle_ = 0;
    bool down_ = false;
    platform::Vec2 downAt_;
    double downSince_ = 0;
    double upSince_ = 0;
    // Play
    int64_t target_ = 0;   // the hookable the press is for
    int64_t letGoOf_ = 0;  // the hookable last let go of
    double letGoAt_ = -1;
    bool wasHolding_ = false;
    double holdSince_ = 0;
    float crossTo_ = 0;     // the far end of the hazard the current hold is for
    float heldFromZ_ = 0;   // where what the current hold took stood at the grab
    int releaseDelay_ = 0;  // frames still to wait once letting go is judged right
    float lead_ = 0.2f;     // seconds before a hookable is in reach that the finger goes down
    float margin_ = 1.5f;   // units of ground wanted beyond a hazard when landing
    // Buttons
    double buttonSeenAt_ = -1;
    float buttonDelay_ = 0.5f;
    float finishWatch_ = 0;
    int clickFrames_ = -1;  // frames until the click's release, -1 when no click is on
    // A hamster that has not got anywhere for a while (lying on deadly ground, say) is stuck:
    // a person pauses and restarts then.
    float progressZ_ = 0;
    double progressAt_ = 0;
    bool stuck_ = false;
    bool gaveUp_ = false;
    bool finished_ = false;
};

}  // namespace app
