/*
 * Checks that the build's levels can be won, by having an automatic player play each chosen level
 * once per seed and, on request, sweeping the press and release windows of the hookables it
 * grabbed. RunCheckLevels reads the arguments, settles the list of levels and hands it to PlayAll
 * and then SweepAll. Both go through RunAll, which forks one child per job and gets its result
 * back through a pipe as a line of JSON, so a crash costs one job and not the whole check. The
 * children share no memory with the parent after the fork: whatever the parent needs must be in
 * that JSON. The results end in WriteCheckTable, whose report also decides the exit code.
 */
#include "app/autoplay/check_levels.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/autoplay/check_table.h"
#include "app/autoplay/level_runs.h"
#include "app/autoplay/soak.h"
#include "app/autoplay/window_sweep.h"
#include "app/command_line.h"
#include "app/run_folders.h"
#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/printable.h"
#include "platform/serialization/output_file.h"

namespace app {

namespace {

// How its failures start.
constexpr std::string_view kWho = "nutrun check-levels";
constexpr const char* kUsage =
    "usage: nutrun check-levels [--seeds N] [--jobs N] [--levels KEYS] [--json FILE]\n"
    "                           [--seconds S] [--records DIR] [--assets DIR] [--soak N]\n"
    "                           [--human] [--windows]";

// The options as RunCheckLevels reads them. An empty string means the option was not given, and a
// soak of 0 means no soak.
struct CheckOptions {
    int seeds = 5;
    int jobs = 0;  // 0: one per core
    std::string levels;
    std::string json;
    std::string records;
    std::string assets;
    double seconds = 90;
    long soak = 0;
    bool human = false;    // the human-like player plays the seeds' runs
    bool windows = false;  // sweep the press and release windows of every hookable
};

/// The whole of `text` as a number from `lo` to `hi`: digits only, no sign or space.
bool Number(const std::string& text, long lo, long hi, long& out) {
    // from_chars takes no leading space or plus sign but does take a minus, so the minus is
    // refused by hand; otherwise "-0" would pass as 0. It also stops quietly at the first stray
    // character, so "12x" is caught only by comparing the end. A number too large for a long comes
    // back as an error in `ec`.
    long n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || text[0] == '-' || ec != std::errc() || end != text.data() + text.size() ||
        n < lo || n > hi)
        return false;
    // Written only on success: after a false return the caller's value is as it was.
    out = n;
    return true;
}

// Rebuilds a run from a child's JSON. Each field has a default, so an object holding nothing but
// "error" still gives a usable result, and a missing or unknown "end" counts as Error. `j` must be
// an object, since value() throws on anything else; RunAll turns whatever is not an object into
// one.
RunResult FromJson(const nlohmann::json& j) {
    RunResult r;
    static const std::map<std::string, RunResult::End> ends = {
        {"won", RunResult::End::Won},     {"lost", RunResult::End::Lost},
        {"fell", RunResult::End::Fell},   {"timeout", RunResult::End::Timeout},
        {"stuck", RunResult::End::Stuck}, {"error", RunResult::End::Error}};
    auto it = ends.find(j.value("end", "error"));
    r.end = it == ends.end() ? RunResult::End::Error : it->second;
    r.seed = j.value("seed", 0ull);
    r.time = j.value("time", 0.0);
    r.grabs = j.value("grabs", 0);
    r.deaths = j.value("deaths", 0);
    r.nuts = j.value("nuts", 0);
    r.lastGrab = j.value("lastGrab", "");
    r.error = j.value("error", "");
    return r;
}

// One run to play: `level` is an index into the list of levels handed to PlayAll.
struct Job {
    size_t level;
    unsigned long long seed;
};

/// A hookable of a level to sweep: the level and its place among the baseline's grabs.
struct SweepJob {
    size_t level;
    // An index into that level's baseline.grabs, which SweepAll keeps unchanged while the sweeps
    // run.
    size_t grab;
};

}  // namespace

// Runs work(0) to work(count - 1), each in its own forked child, and returns the results by job
// index, whatever order they ran or ended in. A given `slots` is used in place of a new pool, and
// `jobs` then has no effect. `order` lists the jobs by start and must hold each index once, or
// some results would stay null; with any other length than `count`, the last job starts first.
// With 5 jobs and no order, child 0 runs job 4.
std::vector<nlohmann::json> RunAll(size_t count, const std::function<nlohmann::json(size_t)>& work,
                                   int jobs, const std::string& what, std::ostream& err,
                                   JobSlots* slots, const std::vector<size_t>& order) {
    std::optional<JobSlots> own;
    if (!slots)
        slots = &own.emplace(jobs);
    // Later levels take longer: they start first, so no long run is left alone at the end.
    auto job = [&](size_t i) { return order.size() == count ? order[i] : count - 1 - i; };
    size_t done = 0;
    // The bar redraws itself with carriage returns, which would litter a log file or a caller's
    // string stream, so it needs the real stderr on a terminal.
    bool bar = ::isatty(STDERR_FILENO) && &err == &std::cerr;
    auto progress = [&] {
        if (!bar)
            return;
        // Whole-number division: 3 of 8 done gives 30 * 3 / 8 = 11 marks and 19 dots. The max
        // keeps a count of 0 from dividing by zero, as the bar is drawn once before any job
        // starts.
        int width = 30, filled = static_cast<int>(width * done / std::max<size_t>(count, 1));
        err << "\r[" << std::string(filled, '#') << std::string(width - filled, '.') << "] " << done
            << "/" << count << " " << what << std::flush;
    };
    progress();
    auto start = [&](size_t i, const std::vector<int>& open) -> ForkedChild {
        int fds[2];
        if (::pipe(fds) != 0)
            return {-1, -1, "cannot make a pipe"};
        // The fork copies unflushed text along with the rest of memory, and a child that flushed
        // its copy would print it a second time.
        std::cout.flush();
        err.flush();
        pid_t pid = ForkWhenAble();
        if (pid == 0) {
            ::close(fds[0]);
            // The child inherits the parent's descriptors too, and has no use for the ones listed
            // here.
            for (int fd : open)
                ::close(fd);
            // The run's log lines would garble the table; its result carries what failed.
            if (int null = ::open("/dev/null", O_WRONLY); null >= 0)
                ::dup2(null, STDERR_FILENO);
            // A worker never returns into the caller's code: what it throws is its result.
            nlohmann::json result;
            try {
                result = work(job(i));
            } catch (const std::exception& e) {
                result = {{"error", std::string("the run failed: ") + e.what()}};
            }
            // dump() without an indent puts the whole result on one line. write may take only part
            // of it, so the loop goes on from where the last call stopped.
            std::string line = result.dump() + "\n";
            for (size_t at = 0; at < line.size();) {
                ssize_t n = ::write(fds[1], line.data() + at, line.size() - at);
                if (n <= 0)
                    break;
                at += static_cast<size_t>(n);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            return {-1, -1, "cannot start a process"};
        }
        // Only the read end goes back. The parent has already closed its write end, so children
        // forked later do not inherit it and hold off the end of file that marks this result as
        // complete.
        return {pid, fds[0], ""};
    };
    auto children = RunChildren(count, slots, start, nullptr, [&](size_t, const ChildResult&) {
        ++done;
        progress();
    });
    // `children` is in start order and `results` in job order; job(i) maps the one to the other.
    std::vector<nlohmann::json> results(count);
    for (size_t i = 0; i < count; ++i) {
        const ChildResult& c = children[i];
        // With exceptions off, broken or empty text parses to a discarded value, which is not an
        // object. So a child killed by signal 11 before it wrote anything ends as "the run crashed
        // (signal 11)", while an error from starting or running the child comes before both.
        nlohmann::json j = nlohmann::json::parse(c.bytes, nullptr, false);
        if (!c.error.empty())
            j = {{"error", c.error}};
        else if (!j.is_object())
            j = {{"error", WIFSIGNALED(c.status) ? "the run crashed (signal " +
                                                       std::to_string(WTERMSIG(c.status)) + ")"
                                                 : "the run gave no result"}};
        results[job(i)] = j;
    }
    if (bar)
        err << "\r" << std::string(60, ' ') << "\r" << std::flush;
    return results;
}

namespace {

/// Plays every job; see RunAll.
std::vector<RunResult> PlayAll(const std::vector<LevelEntry>& levels, const std::vector<Job>& all,
                               const CheckOptions& o, int jobs, const std::string& workDir,
                               std::ostream& err) {
    auto lines = RunAll(
        all.size(),
        [&](size_t index) {
            // This runs in the child. The folder is named after the job's index, so runs going on
            // at the same time do not share one.
            const Job& job = all[index];
            const LevelEntry& level = levels[job.level];
            std::string record;
            if (!o.records.empty())
                record =
                    o.records + "/" + level.scene + "-seed" + std::to_string(job.seed) + ".run";
            return RunToJson(PlayLevel(level, job.seed, o.seconds,
                                       workDir + "/" + std::to_string(index), record, o.human));
        },
        jobs, "runs", err);
    std::vector<RunResult> results(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        RunResult r = FromJson(lines[i]);
        if (lines[i].contains("error") && !lines[i].contains("end"))
            r.end = RunResult::End::Error;
        // A failed run may bring back only its error, so what identifies it is taken from the job
        // and not from the JSON.
        r.key = levels[all[i].level].key;
        r.scene = levels[all[i].level].scene;
        r.seed = all[i].seed;
        results[i] = r;
    }
    return results;
}

// Works in two rounds, as the grabs to sweep are known only once a baseline of each level has been
// recorded. Each grab of each baseline then becomes one job, and the answers are gathered per
// level.
std::vector<LevelWindows> SweepAll(const std::vector<LevelEntry>& levels, const CheckOptions& o,
                                   int jobs, const std::string& workDir, std::ostream& err) {
    std::vector<LevelWindows> out(levels.size());
    // One pool for the whole sweep: a hookable's tries spread over the slots that the others
    // leave free, so the long ones do not end it alone.
    JobSlots slots(jobs);
    auto baselines = RunAll(
        levels.size(),
        [&](size_t l) {
            return ToJson(
                RecordBaseline(levels[l], o.seconds, workDir + "/baseline" + std::to_string(l)));
        },
        jobs, "levels played for the sweep", err, &slots);
    std::vector<SweepJob> sweeps;
    for (size_t l = 0; l < levels.size(); ++l) {
        out[l].baseline = BaselineFromJson(baselines[l]);
        if (baselines[l].contains("error") && out[l].baseline.error.empty())
            out[l].baseline.error = baselines[l]["error"];
        // A level whose baseline has no grabs adds no job here, but keeps its entry in `out` with
        // any error.
        for (size_t k = 0; k < out[l].baseline.grabs.size(); ++k)
            sweeps.push_back({l, k});
    }
    // The largest first: a hookable held long (many releases to try) and far along the level
    // (a long way to play to it) takes longest.
    auto size = [&](const SweepJob& job) {
        const BaselineGrab& g = out[job.level].baseline.grabs[job.grab];
        // A rough cost used only for sorting. Grabbed at frame 600 and released at 900, it is (300
        // + 120) * 4 + 600 = 2280; released at 700, the floor of 240 applies and it is 240 * 4 +
        // 600 = 1560.
        return std::max<int64_t>(240, g.release - g.grab + 120) * 4 + g.grab;
    };
    std::vector<size_t> order(sweeps.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return size(sweeps[a]) > size(sweeps[b]); });
    auto swept = RunAll(
        sweeps.size(),
        [&](size_t i) {
            const SweepJob& job = sweeps[i];
            // The same pool goes on into the sweep, which runs in a child itself, so its tries
            // draw on the slots this loop uses too.
            return ToJson(SweepHookable(levels[job.level], out[job.level].baseline, job.grab,
                                        o.seconds, workDir + "/sweep" + std::to_string(i), &slots));
        },
        jobs, "hookables swept", err, &slots, order);
    // `sweeps` was filled level by level and grab by grab, and `swept` follows it and not `order`,
    // so each level gets its hookables in the order of its grabs.
    for (size_t i = 0; i < sweeps.size(); ++i) {
        LevelWindows& w = out[sweeps[i].level];
        HookableWindows h = WindowsFromJson(swept[i]);
        if (swept[i].contains("error") && h.error.empty())
            h.error = swept[i]["error"];
        // The first hookable sets the minimum, so the field's starting value never takes part:
        // presses of 12, 7 and 9 give 12, 7, 7. The push_back must stay below these lines, because
        // they tell the first by the list being empty.
        w.narrowestPress = w.hookables.empty() ? h.press : std::min(w.narrowestPress, h.press);
        w.narrowestRelease =
            w.hookables.empty() ? h.release : std::min(w.narrowestRelease, h.release);
        w.deadEnds += static_cast<int>(h.deadEnds.size());
        w.hookables.push_back(h);
    }
    return out;
}

}  // namespace

// Returns 0 when the check passes or only help was asked for, and 1 when a level fails or the
// report cannot be written. The asset folder has to be set before the engine loads the build list
// and before any child is forked, as children inherit the environment of that moment.
int RunCheckLevels(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CheckOptions o;
    ArgWalk walk(args);
    while (walk.Next()) {
        const std::string& a = walk.arg();
        // Values are never empty: `--levels ''` is a slip, not every level.
        auto value = [&](std::string& v) { return walk.TakeValue(v); };
        std::string v;
        long n = 0;
        if (a == "--help" || a == "-h") {
            out << kUsage << "\n";
            return 0;
        } else if (a == "--human") {
            o.human = true;
        } else if (a == "--windows") {
            o.windows = true;
        } else if (a == "--seeds" || a == "--jobs" || a == "--soak") {
            long hi = a == "--soak" ? 1000000 : a == "--jobs" ? 1024 : 10000;
            if (!value(v) || !Number(v, 1, hi, n))
                return Fail(err, kWho, a + " needs a whole number from 1 to " + std::to_string(hi));
            if (a == "--seeds")
                o.seeds = static_cast<int>(n);
            else if (a == "--jobs")
                o.jobs = static_cast<int>(n);
            else
                o.soak = n;
        } else if (a == "--seconds") {
            double seconds = 0;
            bool ok = value(v);
            if (ok) {
                auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
                ok = ec == std::errc() && end == v.data() + v.size();
            }
            // from_chars also reads "inf" and "nan" as numbers, so isfinite has to turn them away.
            // Exponents are fine: "1e5" is exactly the upper limit and passes.
            if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds > 1e5)
                return Fail(err, kWho,
                            "--seconds needs a number of virtual seconds per run, up to 100000");
            o.seconds = seconds;
        } else if (a == "--levels" || a == "--json" || a == "--records" || a == "--assets") {
            if (!value(a == "--levels"    ? o.levels
                       : a == "--json"    ? o.json
                       : a == "--records" ? o.records
                                          : o.assets))
                return Fail(err, kWho, a + " needs a value");
        } else {
            return Fail(err, kWho, "unknown argument " + platform::Quoted(a) + " (see --help)");
        }
    }

    if (!o.assets.empty()) {
        if (!std::filesystem::is_directory(o.assets))
            return Fail(err, kWho,
                        "--assets " + platform::Printable(o.assets, 200) + ": not a directory");
        // Every run of the check, in this process or its children, reads these assets.
        ::setenv("NUTRUN_ASSETS", o.assets.c_str(), 1);
    }
    std::vector<std::string> buildList;
    {
        // The engine lives only in this block, so it is gone before the first run is forked and
        // just the list of scenes stays.
        platform::Engine engine;
        std::string error;
        if (!engine.LoadBuildList(error))
            return Fail(err, kWho, error);
        buildList = engine.buildList();
    }
    // A soak replaces the whole check: the level, seed, window and report options are not looked
    // at, though --assets already applies.
    if (o.soak)
        return RunSoak(o.soak, 1, out, err);

    std::vector<LevelEntry> levels = LevelsOfBuild(buildList);
    if (!o.levels.empty()) {
        std::string error;
        auto picked = PickLevels(levels, buildList, o.levels, error);
        if (!picked)
            return Fail(err, kWho, error);
        levels = *picked;
    }
    if (levels.empty())
        return Fail(err, kWho, "the build list has no tutorial or level scenes");
    // hardware_concurrency may return 0 when the number of cores is unknown, hence the floor of 1.
    int jobs =
        o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    std::error_code ec;
    if (!o.records.empty())
        std::filesystem::create_directories(o.records, ec);
    // The runs' folders, gone on every way out of here.
    RunFolder work("check", false);
    const std::string& workDir = work.path();
    // Seeds run from 1 within each level. With 5 seeds, job 7 is the second level with seed 3.
    std::vector<Job> all;
    for (size_t l = 0; l < levels.size(); ++l)
        for (int s = 1; s <= o.seeds; ++s)
            all.push_back({l, static_cast<unsigned long long>(s)});
    auto start = std::chrono::steady_clock::now();
    std::vector<RunResult> results = PlayAll(levels, all, o, jobs, workDir, err);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<LevelWindows> windows;
    CheckRun run{o.seeds, jobs, wall};
    run.human = o.human;
    if (o.windows) {
        auto sweepStart = std::chrono::steady_clock::now();
        windows = SweepAll(levels, o, jobs, workDir, err);
        // Only a pointer is kept, so `windows` must stay alive and in place until WriteCheckTable
        // has returned.
        run.windows = &windows;
        run.sweepWallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - sweepStart).count();
    }

    nlohmann::json report;
    std::vector<std::string> wonByNone = WriteCheckTable(levels, results, run, out, err, report);
    // A level below its band, a dead end, or a sweep that could not make all its tries (its
    // windows would be wrong) fails the check as a level won by no seed does.
    bool failed = !wonByNone.empty() ||
                  !report["summary"].value("belowBand", nlohmann::json::array()).empty() ||
                  !report["summary"].value("deadEnds", nlohmann::json::array()).empty() ||
                  !report["summary"].value("sweepErrors", nlohmann::json::array()).empty();
    // The report is written for a failed check too, and a failed write gives exit code 1 even when
    // every level passed.
    std::string error;
    if (!o.json.empty() &&
        !platform::WriteOutputFile(o.json, "the report", report.dump(1) + "\n", error)) {
        err << "nutrun check-levels: " << error << "\n";
        return 1;
    }
    return failed ? 1 : 0;
}

}  // namespace app
