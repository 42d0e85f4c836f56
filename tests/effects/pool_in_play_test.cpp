// The object pool in a played game: the automatic player plays the tutorial and the first
// levels through the real flow, and every effect object it sees (dust, trails, hits, nut
// flights, confetti) is a copy the pool made at start-up, handed out and taken back in turn.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/autoplay/run_driver.h"
#include "app/program.h"
#include "economy/CurrencyFlight.h"
#include "effects/PooledEffect.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "pool/ObjectPool/ObjectPoolController.h"
#include "support/temp_dir.h"

namespace {

using Brimwell::ObjectPool::ObjectPoolController;

/// Watches every frame: the pool's counts, the effect objects alive and how long each copy
/// stays out.
class PoolWatcher : public app::RunWatcher {
  public:
    void OnTraceLine(const std::string& event, const std::string&) override {
        if (event == "win")
            ++wins;
        if (event == "pickup")
            ++pickups;
        if (event == "release")
            ++releases;
    }
    void BeforeFrame(platform::Engine& engine, int64_t) override {
        auto pools = engine.FindObjectsOfType<ObjectPoolController>(true);
        if (pools.size() != 1)
            return;
        const auto& c = pools[0]->counts();
        counts = c;
        size_t effects = 0, out = 0;
        const double now = platform::Time::unscaledTime();
        const auto look = [&](platform::Component* e) {
            ++effects;
            const bool active = e->sceneObject().activeInHierarchy();
            out += active ? 1 : 0;
            auto [it, fresh] = outSince.try_emplace(e, now);
            if (!active)
                outSince.erase(it);
            else if (!fresh)
                longestOut = std::max(longestOut, now - it->second);
            else
                ++handedOut[e->sceneObject().name()];
        };
        for (auto* e : engine.FindObjectsOfType<PooledEffect>(true))
            look(e);
        for (auto* e : engine.FindObjectsOfType<CurrencyFlight>(true))
            look(e);
        // Every effect object alive is one of the pool's copies, and the copies handed out
        // and not yet back are exactly those showing.
        if (effects != c.madeAtStart + c.madeOnDemand && mismatch.empty())
            mismatch = std::to_string(effects) + " effect objects, the pool made " +
                       std::to_string(c.madeAtStart + c.madeOnDemand);
        if (c.gets - c.returns != out && mismatch.empty())
            mismatch = std::to_string(c.gets - c.returns) + " copies out, " + std::to_string(out) +
                       " showing";
        peakOut = std::max(peakOut, out);
    }
    bool Done() const override { return wins >= 3; }

    ObjectPoolController::Counts counts;
    std::map<const platform::Component*, double> outSince;
    std::map<std::string, int> handedOut;  // by the template's name
    int releases = 0;
    double longestOut = 0;
    size_t peakOut = 0;
    int wins = 0, pickups = 0;
    std::string mismatch;
};

TEST(PoolInPlay, EveryEffectOfThreeBotPlayedLevelsIsACopyHandedOutAndTakenBack) {
    testing_support::TempDir dir;
    PoolWatcher watcher;
    std::ostringstream out, err;
    int code = app::RunProgram({"--headless", "--autoplay", "--seed", "1", "--frames", "9000",
                                "--data-dir", (dir.path() / "data").string()},
                               out, err, app::RunHooks{.watcher = &watcher});
    ASSERT_EQ(code, 0) << err.str();
    ASSERT_EQ(watcher.wins, 3) << "the tutorial and levels 1 and 2 are won";
    EXPECT_GT(watcher.pickups, 0);
    const auto& c = watcher.counts;
    EXPECT_GT(c.madeAtStart, 0u);
    EXPECT_EQ(c.madeOnDemand, 0u) << "the start-up copies cover the busiest moment";
    // A coin flies for every pickup, a trail follows every release, and the throws land.
    auto& spawned = watcher.handedOut;
    EXPECT_EQ(spawned["Nut Flight"], watcher.pickups);
    EXPECT_EQ(spawned["Whoosh"], watcher.releases);
    EXPECT_GE(spawned["Dust"] + spawned["Hard Dust"], 1);
    EXPECT_EQ(spawned["Hit"], 0) << "the bot loses no level";
    EXPECT_EQ(watcher.mismatch, "");
    EXPECT_GE(c.returns + watcher.peakOut, c.gets);
    EXPECT_LE(watcher.longestOut, 2.1) << "a copy outlived its effect";
}

}  // namespace
