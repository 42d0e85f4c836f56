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
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/autoplay/level_runs.h"
#include "app/autoplay/soak.h"
#include "app/run_folders.h"
#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/printable.h"
#include "platform/serialization/output_file.h"

namespace app {

namespace {

constexpr const char* kUsage =
    "usage: nutrun check-levels [--seeds N] [--jobs N] [--levels KEYS] [--json FILE]\n"
    "                           [--seconds S] [--records DIR] [--assets DIR] [--soak N]";

int Fail(std::ostream& err, const std::string& message) {
    err << "nutrun check-levels: " << message << "\n";
    return 2;
}

struct CheckOptions {
    int seeds = 5;
    int jobs = 0;  // 0: one per core
    std::string levels;
    std::string json;
    std::string records;
    std::string assets;
    double seconds = 90;
    long soak = 0;
};

/// The whole of `text` as a number from `lo` to `hi`: digits only, no sign or space.
bool Number(const std::string& text, long lo, long hi, long& out) {
    long n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || text[0] == '-' || ec != std::errc() || end != text.data() + text.size() ||
        n < lo || n > hi)
        return false;
    out = n;
    return true;
}

nlohmann::json ToJson(const RunResult& r) {
    nlohmann::json j = {{"seed", r.seed}, {"end", EndName(r.end)}, {"won", r.won()},
                        {"time", r.time}, {"grabs", r.grabs},      {"deaths", r.deaths},
                        {"nuts", r.nuts}, {"lastGrab", r.lastGrab}};
    if (!r.error.empty())
        j["error"] = r.error;
    return j;
}

RunResult FromJson(const nlohmann::json& j) {
    RunResult r;
    static const std::map<std::string, RunResult::End> ends = {{"won", RunResult::End::Won},
                                                               {"lost", RunResult::End::Lost},
                                                               {"fell", RunResult::End::Fell},
                                                               {"timeout", RunResult::End::Timeout},
                                                               {"error", RunResult::End::Error}};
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

struct Job {
    size_t level;
    unsigned long long seed;
};

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    size_t job = 0;
    std::string bytes;
};

/// Plays every job, at most `jobs` processes at a time; each run is a process of its own, so
/// runs share no state and a crash costs one run.
std::vector<RunResult> PlayAll(const std::vector<LevelEntry>& levels, const std::vector<Job>& all,
                               const CheckOptions& o, int jobs, const std::string& workDir,
                               std::ostream& err) {
    std::vector<RunResult> results(all.size());
    std::vector<Worker> running;
    size_t next = 0, done = 0;
    bool bar = ::isatty(STDERR_FILENO) && &err == &std::cerr;
    auto progress = [&] {
        if (!bar)
            return;
        int width = 30, filled = static_cast<int>(width * done / std::max<size_t>(all.size(), 1));
        err << "\r[" << std::string(filled, '#') << std::string(width - filled, '.') << "] " << done
            << "/" << all.size() << " runs" << std::flush;
    };
    progress();
    while (done < all.size()) {
        while (next < all.size() && static_cast<int>(running.size()) < jobs) {
            // Later levels take longer: they start first, so no long run is left alone at the end.
            size_t index = all.size() - 1 - next;
            const Job& job = all[index];
            const LevelEntry& level = levels[job.level];
            std::string dir = workDir + "/" + std::to_string(index);
            std::string record;
            if (!o.records.empty())
                record =
                    o.records + "/" + level.scene + "-seed" + std::to_string(job.seed) + ".run";
            int fds[2];
            if (::pipe(fds) != 0) {
                results[index].error = "cannot make a pipe";
                ++next, ++done;
                continue;
            }
            std::cout.flush();
            err.flush();
            pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                // The run's log lines would garble the table; its result carries what failed.
                if (int null = ::open("/dev/null", O_WRONLY); null >= 0)
                    ::dup2(null, STDERR_FILENO);
                RunResult r = PlayLevel(level, job.seed, o.seconds, dir, record);
                std::string line = ToJson(r).dump() + "\n";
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
                results[index].error = "cannot start a process";
                ++next, ++done;
                continue;
            }
            running.push_back({pid, fds[0], index, {}});
            ++next;
        }
        std::vector<pollfd> polls;
        for (const Worker& w : running)
            polls.push_back({w.fd, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0)
            continue;
        for (size_t i = 0; i < running.size();) {
            Worker& w = running[i];
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                ++i;
                continue;
            }
            char buffer[4096];
            ssize_t n = ::read(w.fd, buffer, sizeof buffer);
            if (n > 0) {
                w.bytes.append(buffer, static_cast<size_t>(n));
                ++i;
                continue;
            }
            ::close(w.fd);
            int status = 0;
            ::waitpid(w.pid, &status, 0);
            nlohmann::json j = nlohmann::json::parse(w.bytes, nullptr, false);
            RunResult r;
            if (j.is_object()) {
                r = FromJson(j);
            } else {
                r.end = RunResult::End::Error;
                r.error = WIFSIGNALED(status)
                              ? "the run crashed (signal " + std::to_string(WTERMSIG(status)) + ")"
                              : "the run gave no result";
            }
            r.key = levels[all[w.job].level].key;
            r.scene = levels[all[w.job].level].scene;
            r.seed = all[w.job].seed;
            results[w.job] = r;
            ++done;
            progress();
            polls.erase(polls.begin() + static_cast<long>(i));
            running.erase(running.begin() + static_cast<long>(i));
        }
    }
    if (bar)
        err << "\r" << std::string(50, ' ') << "\r" << std::flush;
    return results;
}

struct LevelSummary {
    int won = 0, runs = 0, grabs = 0, deaths = 0, nuts = 0;
    double time = 0;  // mean over won runs
    std::vector<std::string> lostAt;
};

LevelSummary Summarise(const std::vector<RunResult>& runs) {
    LevelSummary s;
    std::map<std::string, int> lost;
    for (const RunResult& r : runs) {
        ++s.runs;
        s.grabs += r.grabs;
        s.deaths += r.deaths;
        s.nuts += r.nuts;
        if (r.won()) {
            ++s.won;
            s.time += r.time;
        } else {
            ++lost[r.lastGrab.empty() ? "(nothing)" : r.lastGrab];
        }
    }
    if (s.won)
        s.time /= s.won;
    for (const auto& [name, n] : lost)
        s.lostAt.push_back(n > 1 ? name + " x" + std::to_string(n) : name);
    return s;
}

std::string Fixed(double v, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

std::string Pad(const std::string& s, size_t width) {
    return s.size() >= width ? s + " " : s + std::string(width - s.size(), ' ');
}

}  // namespace

int RunCheckLevels(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CheckOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Values are never empty: `--levels ''` is a slip, not every level.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0 || args[i + 1].empty())
                return false;
            v = args[++i];
            return true;
        };
        std::string v;
        long n = 0;
        if (a == "--help" || a == "-h") {
            out << kUsage << "\n";
            return 0;
        } else if (a == "--seeds" || a == "--jobs" || a == "--soak") {
            long hi = a == "--soak" ? 1000000 : a == "--jobs" ? 1024 : 10000;
            if (!value(v) || !Number(v, 1, hi, n))
                return Fail(err, a + " needs a whole number from 1 to " + std::to_string(hi));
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
            if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds > 1e5)
                return Fail(err,
                            "--seconds needs a number of virtual seconds per run, up to 100000");
            o.seconds = seconds;
        } else if (a == "--levels" || a == "--json" || a == "--records" || a == "--assets") {
            if (!value(a == "--levels"    ? o.levels
                       : a == "--json"    ? o.json
                       : a == "--records" ? o.records
                                          : o.assets))
                return Fail(err, a + " needs a value");
        } else {
            return Fail(err, "unknown argument " + platform::Quoted(a) + " (see --help)");
        }
    }

    if (!o.assets.empty()) {
        if (!std::filesystem::is_directory(o.assets))
            return Fail(err,
                        "--assets " + platform::Printable(o.assets, 200) + ": not a directory");
        // Every run of the check, in this process or its children, reads these assets.
        ::setenv("NUTRUN_ASSETS", o.assets.c_str(), 1);
    }
    std::vector<std::string> buildList;
    {
        platform::Engine engine;
        std::string error;
        if (!engine.LoadBuildList(error))
            return Fail(err, error);
        buildList = engine.buildList();
    }
    if (o.soak)
        return RunSoak(o.soak, 1, out, err);

    std::vector<LevelEntry> levels = LevelsOfBuild(buildList);
    if (!o.levels.empty()) {
        std::string error;
        auto picked = PickLevels(levels, buildList, o.levels, error);
        if (!picked)
            return Fail(err, error);
        levels = *picked;
    }
    if (levels.empty())
        return Fail(err, "the build list has no tutorial or level scenes");
    int jobs =
        o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    std::error_code ec;
    if (!o.records.empty())
        std::filesystem::create_directories(o.records, ec);
    // The runs' folders, gone on every way out of here.
    RunFolder work("check", false);
    const std::string& workDir = work.path();
    std::vector<Job> all;
    for (size_t l = 0; l < levels.size(); ++l)
        for (int s = 1; s <= o.seeds; ++s)
            all.push_back({l, static_cast<unsigned long long>(s)});
    auto start = std::chrono::steady_clock::now();
    std::vector<RunResult> results = PlayAll(levels, all, o, jobs, workDir, err);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The table: one row per level, one column per seed.
    size_t keyWidth = 9, sceneWidth = 12;
    for (const LevelEntry& l : levels) {
        keyWidth = std::max(keyWidth, l.key.size() + 2);
        sceneWidth = std::max(sceneWidth, l.scene.size() + 2);
    }
    out << Pad("level", keyWidth) << Pad("scene", sceneWidth);
    for (int s = 1; s <= o.seeds; ++s)
        out << Pad("seed " + std::to_string(s), 12);
    out << Pad("won", 6) << Pad("time s", 8) << Pad("grabs", 7) << Pad("deaths", 7)
        << Pad("nuts", 6) << "last grabbed before a loss\n";
    nlohmann::json report = {{"seeds", o.seeds}, {"levels", nlohmann::json::array()}};
    std::vector<std::string> wonByNone, wonByFew, errors;
    int runsWon = 0;
    for (size_t l = 0; l < levels.size(); ++l) {
        std::vector<RunResult> runs(results.begin() + static_cast<long>(l * o.seeds),
                                    results.begin() + static_cast<long>((l + 1) * o.seeds));
        LevelSummary s = Summarise(runs);
        runsWon += s.won;
        out << Pad(levels[l].key, keyWidth) << Pad(levels[l].scene, sceneWidth);
        nlohmann::json runsJson = nlohmann::json::array();
        for (const RunResult& r : runs) {
            out << Pad(Cell(r), 12);
            runsJson.push_back(ToJson(r));
            if (!r.error.empty())
                errors.push_back(levels[l].key + " seed " + std::to_string(r.seed) + ": " +
                                 r.error);
        }
        std::string lostAt;
        for (const std::string& n : s.lostAt)
            lostAt += (lostAt.empty() ? "" : ", ") + n;
        out << Pad(std::to_string(s.won) + "/" + std::to_string(s.runs), 6)
            << Pad(s.won ? Fixed(s.time, 1) : "-", 8)
            << Pad(Fixed(static_cast<double>(s.grabs) / s.runs, 1), 7)
            << Pad(std::to_string(s.deaths), 7) << Pad(std::to_string(s.nuts), 6)
            << (lostAt.empty() ? "-" : lostAt) << "\n";
        if (s.won == 0)
            wonByNone.push_back(levels[l].key + " (" + levels[l].scene + ")");
        else if (s.won * 5 < s.runs * 3)
            wonByFew.push_back(levels[l].key);
        report["levels"].push_back({{"key", levels[l].key},
                                    {"scene", levels[l].scene},
                                    {"won", s.won},
                                    {"runs", s.runs},
                                    {"meanTime", s.time},
                                    {"grabs", s.grabs},
                                    {"deaths", s.deaths},
                                    {"nuts", s.nuts},
                                    {"lostAt", s.lostAt},
                                    {"results", runsJson}});
    }
    for (const std::string& e : errors)
        err << "nutrun check-levels: " << e << "\n";
    out << "check-levels: " << levels.size() << " levels x " << o.seeds << " seeds on " << jobs
        << " jobs: " << runsWon << "/" << results.size() << " runs won in " << Fixed(wall, 1)
        << " s";
    if (!wonByFew.empty()) {
        out << "; won by fewer than 3 in 5 seeds:";
        for (const std::string& k : wonByFew)
            out << " " << k;
    }
    out << "\n";
    for (const std::string& l : wonByNone)
        out << "check-levels: level " << l << " was won by no seed\n";
    report["summary"] = {{"runs", results.size()}, {"won", runsWon},
                         {"wallSeconds", wall},    {"jobs", jobs},
                         {"wonByNone", wonByNone}, {"wonByFew", wonByFew}};
    std::string error;
    if (!o.json.empty() &&
        !platform::WriteOutputFile(o.json, "the report", report.dump(1) + "\n", error)) {
        err << "nutrun check-levels: " << error << "\n";
        return 1;
    }
    return wonByNone.empty() ? 0 : 1;
}

}  // namespace app
