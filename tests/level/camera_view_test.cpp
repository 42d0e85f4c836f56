// The camera never loses the hamster behind the track: in every frame of a level played by the
// automatic player, the line from the camera to the hamster's head crosses no hookable and no
// tile, the head stays inside the picture even when a throw sends it high and wide, and while it
// runs the view shows more of the track ahead than of the floor below.
#include <gtest/gtest.h>

#include <sstream>

#include "app/autoplay/run_driver.h"
#include "app/program.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/screen.h"
#include "player/GameLayers.h"
#include "player/PlayerMovement.h"
#include "support/temp_dir.h"

namespace {

using namespace platform;

/// The hamster's head body, or null before the player and its ragdoll are there.
Transform* HeadOf(PlayerMovement* player) {
    if (RagdollMaster* m = player ? player->master.get() : nullptr)
        for (auto& muscle : m->muscles())
            if (Rigidbody* rb = muscle.rigidbody.get(); rb && rb->name() == "Head Body")
                return &rb->transform();
    return nullptr;
}

class ViewWatcher : public app::RunWatcher {
  public:
    void OnTraceLine(const std::string& event, const std::string&) override {
        wins += event == "win";
        over = over || event == "win" || event == "lose";
        if (event == "level_loaded" || event == "scene_loaded")
            over = false;
    }
    void BeforeFrame(Engine& engine, int64_t frame) override {
        Camera* cam = Camera::main();
        auto* player = engine.FindObjectOfType<PlayerMovement>();
        Transform* head = HeadOf(player);
        if (!cam || !head || over)
            return;
        ++frames;
        Vec3 from = cam->transform().position(), to = head->position();
        Vec3 d = to - from;
        float length = d.Length();
        RaycastHit hit;
        const LayerMask mask =
            GameLayers::Mask(GameLayers::Ground) | GameLayers::Mask(GameLayers::Hookable);
        // A hit at the head itself (the bar or rope it holds) hides nothing of it.
        bool blocked = length > 0.3f && PhysicsWorld::Get().Raycast(from, d * (1 / length),
                                                                    length - 0.3f, hit, mask);
        run = blocked ? run + 1 : 0;
        if (run > longest) {
            longest = run;
            where = std::to_string(frame) + " (" + hit.collider->sceneObject().name() + ")";
        }
        // Running on the ground: the head sits in the lower half of the picture, so the upper
        // half shows the track ahead.
        Vec2 px;
        if (player->IsRunning() && player->IsGround() && !player->IsGrabbing() &&
            cam->WorldToScreenPoint(to, static_cast<float>(Screen::width()),
                                    static_cast<float>(Screen::height()), px)) {
            ++running;
            if (px.y > Screen::height() * 0.5f)
                ++headHigh;
        }
    }
    bool Done() const override { return wins >= 3; }

    int wins = 0, frames = 0, run = 0, longest = 0, running = 0, headHigh = 0;
    bool over = false;
    std::string where;
};

// Where the hamster's head lands in the picture, frame by frame, until the level's outcome.
class FrameWatcher : public app::RunWatcher {
  public:
    void OnTraceLine(const std::string& event, const std::string&) override {
        over = over || event == "win" || event == "lose";
        won = won || event == "win";
    }
    void BeforeFrame(Engine& engine, int64_t frame) override {
        Camera* cam = Camera::main();
        auto* player = engine.FindObjectOfType<PlayerMovement>();
        Transform* head = HeadOf(player);
        if (!cam || !head || over || !player->IsRunning())
            return;
        ++frames;
        const float w = static_cast<float>(Screen::width()),
                    h = static_cast<float>(Screen::height());
        Vec2 px;
        bool seen = cam->WorldToScreenPoint(head->position(), w, h, px);
        bool inside = seen && px.x >= 0 && px.x <= w && px.y >= 0 && px.y <= h;
        bool inMargin = seen && px.x >= 0.05f * w && px.x <= 0.95f * w && px.y >= 0.05f * h &&
                        px.y <= 0.95f * h;
        in += inside;
        if (!seen)
            ++side[4];
        else if (!inside)
            ++side[px.x < 0 ? 0 : px.x > w ? 1 : px.y > h ? 2 : 3];
        margin += inMargin;
        run = inMargin ? 0 : run + 1;
        if (run > longest) {
            longest = run;
            where = frame;
        }
    }
    bool Done() const override { return over; }

    int frames = 0, in = 0, margin = 0, run = 0, longest = 0, side[5] = {};
    int64_t where = 0;
    bool over = false, won = false;
};

FrameWatcher PlayInFrame(const std::string& scene, const std::string& device, int seed) {
    testing_support::TempDir dir;
    FrameWatcher watcher;
    std::ostringstream out, err;
    app::RunProgram(
        {"--headless", "--autoplay", "--seed", std::to_string(seed), "--scene", scene, "--device",
         device, "--frames", "4000", "--data-dir", (dir.path() / "data").string()},
        out, err, app::RunHooks{.watcher = &watcher});
    return watcher;
}

// Thrown high and wide off a bar or rope, the hamster stays in the picture: on a tall phone
// screen, where the sides are near, and on a wide one.
TEST(CameraView, AThrownHamsterStaysInThePicture) {
    for (const char* device : {"phone", "desktop"})
        for (const char* level : {"Level_1", "Level_3", "Level_5"}) {
            SCOPED_TRACE(std::string(device) + " " + level);
            FrameWatcher w = PlayInFrame(level, device, 1);
            ASSERT_TRUE(w.won);
            ASSERT_GT(w.frames, 500);
            EXPECT_EQ(w.in, w.frames)
                << "out left " << w.side[0] << ", right " << w.side[1] << ", top " << w.side[2]
                << ", bottom " << w.side[3] << ", behind " << w.side[4];
            // Near the edge only briefly: at most a frame in a hundred within 5% of it.
            EXPECT_GE(w.margin * 100, w.frames * 99)
                << w.margin << " of " << w.frames << "; longest " << w.longest << " frames to "
                << w.where;
        }
}

TEST(CameraView, TheHeadStaysInClearViewThroughBotPlayedLevels) {
    testing_support::TempDir dir;
    ViewWatcher watcher;
    std::ostringstream out, err;
    int code = app::RunProgram({"--headless", "--autoplay", "--seed", "2", "--frames", "9000",
                                "--data-dir", (dir.path() / "data").string()},
                               out, err, app::RunHooks{.watcher = &watcher});
    ASSERT_EQ(code, 0) << err.str();
    ASSERT_EQ(watcher.wins, 3);
    EXPECT_GT(watcher.frames, 1500);
    EXPECT_LE(watcher.longest, 1) << "blocked for " << watcher.longest << " frames at frame "
                                  << watcher.where;
    EXPECT_GT(watcher.running, 300);
    // A frame of a switch between cameras may pass through a higher view; no more.
    EXPECT_LE(watcher.headHigh, watcher.running / 100)
        << watcher.headHigh << " of " << watcher.running;
}

}  // namespace
