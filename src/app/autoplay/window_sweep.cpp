#include "app/autoplay/window_sweep.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

#include "app/autoplay/job_slots.h"
#include "app/autoplay/run_driver.h"
#include "app/program.h"
#include "hookables/BaseHoockableObject.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "player/PlayerMovement.h"

namespace app {

namespace {

/// Frames between two tries of the coarse pass; a change between two tries is then bisected
/// to the frame.
constexpr int64_t kPressStep = 3;
constexpr int64_t kReleaseStep = 6;
/// Presses are tried until this long after the sure player's grab (frames).
constexpr int64_t kPressAfterGrab = 60;
/// Releases are tried for this long after the grab (frames).
constexpr int64_t kReleaseSpan = 240;
/// A try of a press that has grabbed nothing for this long has missed (frames).
constexpr int64_t kPressGiveUp = 180;
/// A hamster on the ground this long after letting go has landed (frames).
constexpr int64_t kLanded = 30;
/// Releases that land and lose this close to a winning one are checked for a dead end (frames).
constexpr int64_t kDeadEndNear = 18;
/// Presses tried from a landing to find a way on (frames apart).
constexpr int64_t kEscapeStep = 3;

/// Thrown in a freshly forked try: it leaves the sweep's loop and goes on playing the run.
struct BecameTry {};

/// Watches a run of the sure player and branches it: at each branch's frame it forks tries,
/// one process at a time, each playing on with its own orders until it knows its result.
class Sweeper : public RunWatcher {
  public:
    struct Branch {
        int64_t frame;
        std::function<void(Sweeper&)> run;
    };
    std::vector<Branch> branches;
    /// In a try: looks at every frame, reports once it knows.
    std::function<void(Sweeper&)> watch;
    /// In a try: its result when the run ends before it knew.
    std::function<nlohmann::json(Sweeper&)> atEnd;

    platform::Engine* engine = nullptr;
    AutoPlayer* player = nullptr;
    JobSlots* slots = nullptr;  // shared with every process of the sweep; null: one at a time
    int64_t frame = 0;
    bool won = false, lost = false;

    bool InTry() const { return resultFd_ >= 0; }

    void OnTraceLine(const std::string& event, const std::string&) override {
        if (won || lost)
            return;
        if (event == "finish" || event == "win")
            won = true;
        else if (event == "death" || event == "lose" || event == "reload")
            lost = true;
    }
    void BeforeFrame(platform::Engine& e, int64_t f) override {
        engine = &e;
        frame = f;
        try {
            while (next_ < branches.size() && branches[next_].frame <= f)
                branches[next_++].run(*this);
        } catch (const BecameTry&) {
        }
        if (watch)
            watch(*this);
        if (!InTry() && next_ >= branches.size())
            done_ = true;
    }
    bool Done() const override { return done_; }
    void SetPlayer(AutoPlayer* p) override { player = p; }

    PlayerMovement* Movement() {
        if (!movement_ && engine)
            movement_ = engine->FindObjectOfType<PlayerMovement>();
        return movement_.get();
    }
    /// The place among the scene's hookables of the one held, -1 when none is.
    int HeldIndex() {
        if (!engine)
            return lastHeld_;  // the run is over: what was held at its end
        PlayerMovement* m = Movement();
        if (!m || !m->IsGrabbing())
            return lastHeld_ = -1;
        BaseHoockableObject* held = m->LastHoockableObject();
        if (engine->ObjectsVersion() != hookablesVersion_) {
            hookables_ = engine->FindObjectsOfType<BaseHoockableObject>(true);
            hookablesVersion_ = engine->ObjectsVersion();
        }
        auto it = std::find(hookables_.begin(), hookables_.end(), held);
        return lastHeld_ = it == hookables_.end() ? -1 : static_cast<int>(it - hookables_.begin());
    }
    /// The run has gone on past the hookable at `index`: it was won, or a hand holds one
    /// further along (the track lays its hookables in order).
    bool GoneOn(int index) { return won || HeldIndex() > index; }

    /// Forks a try per task, as many at once as the job slots allow, and gives their results in
    /// order. A try runs `setup(try, i)`, leaves through BecameTry and plays on, or reports
    /// there and then; here its result comes back. `wanted(i, results)` may pass a try over
    /// from the results back so far (null while a try runs): it gives {"skipped": true}.
    std::vector<nlohmann::json> TryAll(
        size_t count, const std::function<void(Sweeper&, size_t)>& setup,
        const std::function<bool(size_t, const std::vector<nlohmann::json>&)>& wanted = nullptr) {
        std::vector<nlohmann::json> results(count);
        auto start = [&](size_t i, const std::vector<int>& open) -> ForkedChild {
            int fds[2];
            if (::pipe(fds) != 0)
                return {-1, -1, "cannot make a pipe"};
            std::cout.flush();
            pid_t pid = ForkWhenAble();
            if (pid == 0) {
                ::close(fds[0]);
                for (int fd : open)
                    ::close(fd);
                resultFd_ = fds[1];
                // The branch that forked this try is still running (its setup runs below), and
                // what it holds may be read by the try: its branches are kept, not destroyed.
                spent_.push_back(std::move(branches));
                branches.clear();
                next_ = 0;
                watch = nullptr;
                atEnd = nullptr;
                setup(*this, i);
                throw BecameTry{};
            }
            ::close(fds[1]);
            if (pid < 0) {
                ::close(fds[0]);
                return {-1, -1, "cannot start a process"};
            }
            return {pid, fds[0], ""};
        };
        auto done = [&](size_t i, const ChildResult& c) {
            nlohmann::json j = nlohmann::json::parse(c.bytes, nullptr, false);
            if (!c.started)
                j = {{"skipped", true}};
            else if (!c.error.empty())
                j = {{"error", c.error}};
            else if (!j.is_object())
                j = {{"error", WIFSIGNALED(c.status) ? "a try crashed (signal " +
                                                           std::to_string(WTERMSIG(c.status)) + ")"
                                                     : "a try gave no result"}};
            results[i] = std::move(j);
        };
        std::function<bool(size_t, const std::vector<ChildResult>&)> pass;
        if (wanted)
            pass = [&](size_t i, const std::vector<ChildResult>&) { return wanted(i, results); };
        RunChildren(count, slots, start, pass, done);
        return results;
    }
    nlohmann::json Try(const std::function<void(Sweeper&)>& setup) {
        return TryAll(1, [&](Sweeper& t, size_t) { setup(t); })[0];
    }

    /// In a try: hands the result back and ends the process.
    [[noreturn]] void Report(const nlohmann::json& result) {
        std::string line = result.dump() + "\n";
        for (size_t at = 0; at < line.size();) {
            ssize_t n = ::write(resultFd_, line.data() + at, line.size() - at);
            if (n <= 0)
                break;
            at += static_cast<size_t>(n);
        }
        ::_exit(0);
    }

  private:
    /// The branches of the processes this one was forked from, kept as long as it lives.
    std::vector<std::vector<Branch>> spent_;
    size_t next_ = 0;
    bool done_ = false;
    int resultFd_ = -1;
    platform::Ref<PlayerMovement> movement_;
    std::vector<BaseHoockableObject*> hookables_;
    uint64_t hookablesVersion_ = ~0ull;
    int lastHeld_ = -1;
};

/// Plays `level` with the sure player from `seed`, watched by `sweeper`; a try that outlives
/// the run reports what its `atEnd` says.
RunResult PlayWatched(Sweeper& sweeper, const LevelEntry& level, unsigned long long seed,
                      double seconds, const std::string& workDir) {
    RunResult r;
    try {
        r = PlayLevel(level, seed, seconds, workDir, "", false, &sweeper);
    } catch (const std::exception& e) {
        // A try never returns into the sweep it was forked from: it reports and ends.
        if (sweeper.InTry())
            sweeper.Report({{"error", std::string("a try failed: ") + e.what()}});
        throw;
    }
    sweeper.engine = nullptr;  // gone with the run
    if (sweeper.InTry())
        sweeper.Report(sweeper.atEnd ? sweeper.atEnd(sweeper)
                                     : nlohmann::json{{"error", "the run ended"}});
    return r;
}

/// One timing tried and what came of it.
struct Tried {
    int64_t frame;
    bool good;
    nlohmann::json result;
};

/// Tries every `step` frames of [from, to], then bisects each change to the frame. `setupAt`
/// makes a try at a frame; `good` judges its result; `cap` says from a result that every later
/// frame fares the same (the hamster was lost before that frame), which ends the pass. The
/// coarse tries run side by side, and so do the bisections of the changes (each one try after
/// another); the frames tried and their results are those of trying them one at a time. A
/// bisection that failed as a whole leaves its reason in `error`.
std::vector<Tried> Sweep(Sweeper& s, int64_t from, int64_t to, int64_t step,
                         const std::function<void(Sweeper&, int64_t)>& setupAt,
                         const std::function<bool(const nlohmann::json&)>& good,
                         const std::function<int64_t(const nlohmann::json&)>& cap,
                         std::string& error) {
    std::vector<int64_t> frames;
    for (int64_t f = from; f <= to; f += step)
        frames.push_back(f);
    // Lost before this frame: later ones are lost the same way, and are not tried.
    auto ends = [&](size_t i, const nlohmann::json& r) {
        int64_t c = cap(r);
        return c >= 0 && c <= frames[i];
    };
    auto coarse = s.TryAll(
        frames.size(), [&](Sweeper& t, size_t i) { setupAt(t, frames[i]); },
        [&](size_t i, const std::vector<nlohmann::json>& back) {
            for (size_t k = 0; k < i; ++k)
                if (!back[k].is_null() && ends(k, back[k]))
                    return false;
            return true;
        });
    std::vector<Tried> tried;
    for (size_t i = 0; i < frames.size(); ++i) {
        tried.push_back({frames[i], good(coarse[i]), coarse[i]});
        if (ends(i, coarse[i]))
            break;
    }
    struct Change {
        int64_t lo, hi;
        bool loGood;
    };
    std::vector<Change> changes;
    for (size_t i = 0; i + 1 < tried.size(); ++i)
        if (tried[i].good != tried[i + 1].good && tried[i + 1].frame - tried[i].frame > 1)
            changes.push_back({tried[i].frame, tried[i + 1].frame, tried[i].good});
    // Each bisection is a process of its own at this frame, which makes its tries in turn.
    auto bisected = s.TryAll(changes.size(), [&](Sweeper& chain, size_t c) {
        auto [lo, hi, loGood] = changes[c];
        nlohmann::json steps = nlohmann::json::array();
        while (hi - lo > 1) {
            int64_t mid = (lo + hi) / 2;
            nlohmann::json r = chain.Try([&](Sweeper& t) { setupAt(t, mid); });
            steps.push_back({mid, r});
            if (good(r) == loGood)
                lo = mid;
            else
                hi = mid;
        }
        chain.Report({{"tried", steps}});
    });
    for (const nlohmann::json& b : bisected) {
        if (!b.contains("tried")) {
            error = b.value("error", "a bisection gave no result");
            continue;
        }
        for (const auto& one : b["tried"])
            tried.push_back({one[0].get<int64_t>(), good(one[1]), one[1]});
    }
    std::stable_sort(tried.begin(), tried.end(),
                     [](const Tried& a, const Tried& b) { return a.frame < b.frame; });
    return tried;
}

/// Frames of [first tried, last tried] judged good: each tried frame stands for those up to
/// the next one.
int64_t GoodFrames(const std::vector<Tried>& tried) {
    int64_t n = 0;
    for (size_t i = 0; i < tried.size(); ++i)
        if (tried[i].good)
            n += i + 1 < tried.size() ? tried[i + 1].frame - tried[i].frame : 1;
    return n;
}

std::function<void()>& EscapePressHook() {
    static std::function<void()> hook;
    return hook;
}

/// In a dead-end check, from the landing at `from` until the loss at `lostAt`: presses every
/// kEscapeStep frames, side by side, until one goes on past the hookable at `index`; reports
/// whether one did.
[[noreturn]] void TryEscapes(Sweeper& v, int64_t from, int64_t lostAt, int index) {
    std::vector<int64_t> presses;
    for (int64_t p = from; p < lostAt; p += kEscapeStep)
        presses.push_back(p);
    // Null while a try still runs.
    auto goesOn = [](const nlohmann::json& r) { return r.is_object() && r.value("on", false); };
    auto tries = v.TryAll(
        presses.size(),
        [&](Sweeper& w, size_t p) {
            if (EscapePressHook())
                EscapePressHook()();
            w.player->Order({presses[p], kPressGiveUp, -1});
            w.watch = [index](Sweeper& x) {
                if (x.GoneOn(index) || x.lost)
                    x.Report({{"on", x.GoneOn(index)}});
            };
            w.atEnd = [index](Sweeper& x) { return nlohmann::json{{"on", x.GoneOn(index)}}; };
        },
        [&](size_t p, const std::vector<nlohmann::json>& back) {
            return std::none_of(back.begin(), back.begin() + p, goesOn);
        });
    if (std::any_of(tries.begin(), tries.end(), goesOn))
        v.Report({{"escape", true}});
    // A press that could not be tried is no proof that none goes on.
    for (const nlohmann::json& r : tries)
        if (r.contains("error"))
            v.Report({{"error", r["error"]}});
    v.Report({{"escape", false}});
}

}  // namespace

Baseline RecordBaseline(const LevelEntry& level, double seconds, const std::string& workDir) {
    Baseline b;
    for (unsigned long long seed = 1; seed <= 3 && !b.won; ++seed) {
        b = {};
        b.seed = seed;
        Sweeper watcher;
        int held = -1;
        int64_t free = -1;  // the finger is free for the next hookable from here
        watcher.watch = [&](Sweeper& s) {
            PlayerMovement* m = s.Movement();
            if (free < 0 && m && m->IsRunning())
                free = s.frame;
            int now = s.HeldIndex();
            if (now >= 0 && held < 0)
                b.grabs.push_back(
                    {free, s.frame, s.frame, now, m->LastHoockableObject()->NameForAnalitycs()});
            if (now < 0 && held >= 0) {
                b.grabs.back().release = s.frame;
                free = s.frame + 3;
            }
            held = now;
        };
        // Never done: it watches the whole run.
        watcher.branches.push_back({INT64_MAX, [](Sweeper&) {}});
        RunResult r = PlayWatched(watcher, level, seed, seconds,
                                  workDir + "/baseline" + std::to_string(seed));
        b.won = r.won();
        b.error = r.error;
    }
    return b;
}

HookableWindows SweepHookable(const LevelEntry& level, const Baseline& baseline, size_t k,
                              double seconds, const std::string& workDir, JobSlots* slots) {
    HookableWindows out;
    if (k >= baseline.grabs.size()) {
        out.error = "no such grab";
        return out;
    }
    const BaselineGrab g = baseline.grabs[k];
    const double frameSeconds = 1.0 / platform::Time::virtualFrameRate();
    out.name = g.name;
    out.grabAt = static_cast<double>(g.grab) * frameSeconds;
    Sweeper sweeper;
    sweeper.slots = slots;

    // A release is good when the sure player goes on from it to take a hookable further along
    // (or wins): the windows of what follows are swept on their own.
    auto outcome = [index = g.index](Sweeper& s) {
        return nlohmann::json{{"on", s.GoneOn(index)}, {"lostAt", s.lost ? s.frame : -1}};
    };
    // Presses: from the first frame the finger is free until a while after the sure grab.
    auto pressPass = [&](Sweeper& s) {
        auto pressAt = [index = g.index](Sweeper& t, int64_t at) {
            t.player->Order({at, kPressGiveUp, -1});
            t.watch = [at, index](Sweeper& u) {
                int held = u.HeldIndex();
                if (held >= 0)
                    u.Report({{"grab", held == index}});
                if (u.lost)
                    u.Report({{"grab", false}, {"lostAt", u.frame}});
                if (u.frame > at + kPressGiveUp)
                    u.Report({{"grab", false}});
            };
            t.atEnd = [](Sweeper&) { return nlohmann::json{{"grab", false}}; };
        };
        std::string error;
        auto tried = Sweep(
            s, g.pressFrom, g.grab + kPressAfterGrab, kPressStep, pressAt,
            [](const nlohmann::json& r) { return r.value("grab", false); },
            [](const nlohmann::json& r) { return r.value("lostAt", int64_t{-1}); }, error);
        for (const Tried& t : tried)
            if (t.result.contains("error"))
                error = t.result["error"];
        s.Report(
            {{"press", static_cast<double>(GoodFrames(tried)) * frameSeconds}, {"error", error}});
    };
    // Releases: from just after the grab, for as long as holding on lasts.
    auto releasePass = [&](Sweeper& s) {
        auto releaseAt = [&outcome, index = g.index](Sweeper& t, int64_t at) {
            t.player->Order({-1, 0, at});
            auto landedAt = std::make_shared<int64_t>(-1);
            auto groundSince = std::make_shared<int64_t>(-1);
            auto result = [at, landedAt, &outcome](Sweeper& u) {
                nlohmann::json r = outcome(u);
                r["landedAt"] = *landedAt;
                r["heldTo"] = u.lost && u.frame <= at ? u.frame : -1;
                return r;
            };
            t.watch = [at, landedAt, groundSince, result, index](Sweeper& u) {
                if (u.GoneOn(index) || u.lost)
                    u.Report(result(u));
                PlayerMovement* m = u.Movement();
                if (u.frame > at && m && m->IsGround() && !m->IsGrabbing() && m->enabled()) {
                    if (*groundSince < 0)
                        *groundSince = u.frame;
                    if (*landedAt < 0 && u.frame - *groundSince >= kLanded)
                        *landedAt = *groundSince;
                } else {
                    *groundSince = -1;
                }
            };
            t.atEnd = result;
        };
        // A long hold (a car that waits, then crosses) is swept on past the sure player's own
        // release.
        int64_t releaseEnd = std::max(g.grab + kReleaseSpan, g.release + kReleaseSpan / 2);
        std::string error;
        auto tried = Sweep(
            s, g.grab + 1, releaseEnd, kReleaseStep, releaseAt,
            [](const nlohmann::json& r) { return r.value("on", false); },
            [](const nlohmann::json& r) { return r.value("heldTo", int64_t{-1}); }, error);
        // A release that lands on its feet near a winning one looks as good as that one: it
        // must leave a way on. One that leaves none is a dead end.
        std::vector<const Tried*> suspects;
        for (const Tried& t : tried) {
            if (t.result.contains("error"))
                error = t.result["error"];
            int64_t landed = t.result.value("landedAt", int64_t{-1});
            int64_t lostAt = t.result.value("lostAt", int64_t{-1});
            if (t.good || landed < 0 || lostAt < 0)
                continue;
            if (std::any_of(tried.begin(), tried.end(), [&](const Tried& w) {
                    return w.good && std::abs(w.frame - t.frame) <= kDeadEndNear;
                }))
                suspects.push_back(&t);
        }
        // Each suspect lets go, then tries presses from the landing on, side by side, until
        // one goes on.
        auto escapes = s.TryAll(suspects.size(), [&](Sweeper& u, size_t i) {
            const int64_t at = suspects[i]->frame;
            const int64_t lostAt = suspects[i]->result.value("lostAt", int64_t{-1});
            u.player->Order({-1, 0, at});
            u.branches.push_back({at + 3, [at, lostAt, index = g.index](Sweeper& v) {
                                      TryEscapes(v, at + 3, lostAt, index);
                                  }});
            u.atEnd = [](Sweeper&) { return nlohmann::json{{"escape", false}}; };
        });
        nlohmann::json deadEnds = nlohmann::json::array();
        for (size_t i = 0; i < suspects.size(); ++i)
            if (escapes[i].contains("error"))
                error = escapes[i]["error"];
            else if (!escapes[i].value("escape", true))
                deadEnds.push_back(static_cast<double>(suspects[i]->frame - g.grab) * frameSeconds);
        s.Report({{"release", static_cast<double>(GoodFrames(tried)) * frameSeconds},
                  {"deadEnds", deadEnds},
                  {"error", error}});
    };
    // The two passes go side by side from the first frame a press could be for it: the
    // release pass plays on to the grab first.
    std::vector<nlohmann::json> passes;
    sweeper.branches.push_back({g.pressFrom, [&](Sweeper& s) {
                                    passes = s.TryAll(2, [&](Sweeper& t, size_t i) {
                                        if (i == 0)
                                            pressPass(t);
                                        else if (g.grab <= t.frame)
                                            releasePass(t);
                                        else
                                            t.branches.push_back({g.grab, releasePass});
                                    });
                                }});
    PlayWatched(sweeper, level, baseline.seed, seconds, workDir);
    if (passes.size() != 2) {
        out.error = "the run ended before the sweep began";
        return out;
    }
    out.press = passes[0].value("press", 0.0);
    out.release = passes[1].value("release", 0.0);
    if (passes[1].contains("deadEnds") && passes[1]["deadEnds"].is_array())
        for (const auto& d : passes[1]["deadEnds"])
            out.deadEnds.push_back(d.get<double>());
    for (const nlohmann::json& p : passes)
        if (std::string e = p.value("error", ""); !e.empty())
            out.error = e;
    return out;
}

void SetEscapePressHook(std::function<void()> hook) {
    EscapePressHook() = std::move(hook);
}

nlohmann::json ToJson(const Baseline& b) {
    nlohmann::json grabs = nlohmann::json::array();
    for (const BaselineGrab& g : b.grabs)
        grabs.push_back({{"pressFrom", g.pressFrom},
                         {"grab", g.grab},
                         {"release", g.release},
                         {"index", g.index},
                         {"name", g.name}});
    nlohmann::json j = {{"seed", b.seed}, {"won", b.won}, {"grabs", grabs}};
    if (!b.error.empty())
        j["error"] = b.error;
    return j;
}

Baseline BaselineFromJson(const nlohmann::json& j) {
    Baseline b;
    b.seed = j.value("seed", 0ull);
    b.won = j.value("won", false);
    b.error = j.value("error", "");
    if (j.contains("grabs") && j["grabs"].is_array())
        for (const auto& g : j["grabs"])
            b.grabs.push_back({g.value("pressFrom", int64_t{0}), g.value("grab", int64_t{0}),
                               g.value("release", int64_t{0}), g.value("index", 0),
                               g.value("name", "")});
    return b;
}

nlohmann::json ToJson(const HookableWindows& w) {
    nlohmann::json j = {{"name", w.name},
                        {"grabAt", w.grabAt},
                        {"pressWindow", w.press},
                        {"releaseWindow", w.release},
                        {"deadEnds", w.deadEnds}};
    if (!w.error.empty())
        j["error"] = w.error;
    return j;
}

HookableWindows WindowsFromJson(const nlohmann::json& j) {
    HookableWindows w;
    w.name = j.value("name", "");
    w.grabAt = j.value("grabAt", 0.0);
    w.press = j.value("pressWindow", 0.0);
    w.release = j.value("releaseWindow", 0.0);
    if (j.contains("deadEnds") && j["deadEnds"].is_array())
        for (const auto& d : j["deadEnds"])
            w.deadEnds.push_back(d.get<double>());
    w.error = j.value("error", "");
    return w;
}

}  // namespace app
