/*
 * Decides which scenes of a build list are levels, plays one of them from a seed and reads how it
 * went. PlayLevel runs the program in this process with a built argument list and catches its
 * output in a string; ResultFromTrace reads the trace lines in it, and PlayLevel then refines the
 * ending from what the run itself reported. LevelsOfBuild and PickLevels both take scene names
 * from paths through FileName, so a scene goes by the same name in both.
 */
#include "app/autoplay/level_runs.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/autoplay/run_driver.h"
#include "app/program.h"

namespace app {

namespace {

// stem() takes off one extension, hence two calls: "Level_3.scene.json" becomes "Level_3.scene",
// then "Level_3".
std::string FileName(const std::string& path) {
    return std::filesystem::path(path).stem().stem().string();  // "Level_3.scene.json"
}

/// The second '_' piece of a level scene's name, "" when it has none.
std::string KeyOf(const std::string& name) {
    size_t first = name.find('_');
    if (first == std::string::npos)
        return {};
    // For "Level_7_Ice" the underscores are at 5 and 7, giving "7"; with no second one the rest of
    // the name is the key, which is empty for "Level_".
    size_t second = name.find('_', first + 1);
    return name.substr(first + 1,
                       second == std::string::npos ? std::string::npos : second - first - 1);
}

bool IsNumber(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::vector<LevelEntry> LevelsOfBuild(const std::vector<std::string>& buildList) {
    std::vector<LevelEntry> out;
    for (size_t i = 0; i < buildList.size(); ++i) {
        std::string name = FileName(buildList[i]);
        if (name.find("Level") != std::string::npos) {
            if (std::string key = KeyOf(name); !key.empty())
                out.push_back({key, name});
        } else if (i == 1 && name.find("Tutorial") != std::string::npos) {
            // Inserting at the front puts the tutorial ahead of a level at index 0.
            out.insert(out.begin(), {"tutorial", name});
        }
    }
    return out;
}

std::optional<std::vector<LevelEntry>> PickLevels(const std::vector<LevelEntry>& all,
                                                  const std::vector<std::string>& buildList,
                                                  const std::string& keys, std::string& error) {
    std::vector<LevelEntry> out;
    // Items may overlap: "3-5,4" yields 4 once, at its first place. The list follows the order
    // asked for, so "7,3" keeps 7 first.
    auto add = [&](const LevelEntry& e) {
        for (const LevelEntry& have : out)
            if (have.scene == e.scene)
                return;
        out.push_back(e);
    };
    std::istringstream in(keys);
    for (std::string item; std::getline(in, item, ',');) {
        if (item.empty())
            continue;
        bool found = false;
        // A dash alone does not make a range: both sides must be digits, or the item is just tried
        // as a key or scene name below. A reversed range such as "7-3" matches no level number.
        size_t dash = item.find('-');
        if (dash != std::string::npos && IsNumber(item.substr(0, dash)) &&
            IsNumber(item.substr(dash + 1))) {
            int a = std::stoi(item.substr(0, dash)), b = std::stoi(item.substr(dash + 1));
            for (const LevelEntry& e : all)
                if (IsNumber(e.key) && std::stoi(e.key) >= a && std::stoi(e.key) <= b) {
                    add(e);
                    found = true;
                }
        }
        for (const LevelEntry& e : all)
            if (e.key == item || e.scene == item) {
                add(e);
                found = true;
            }
        // Any scene of the build may be checked by its name (a test track, say).
        for (const std::string& path : buildList)
            if (!found && FileName(path) == item) {
                add({item, item});
                found = true;
            }
        if (!found) {
            error = "no level '" + item + "' in the build list";
            return std::nullopt;
        }
    }
    if (out.empty()) {
        error = "--levels names no level";
        return std::nullopt;
    }
    return out;
}

// Stopping at the first outcome means `deaths` is 0 or 1 here. A trace that ends without one stays
// a Timeout, and its time is that of the last event that carried "t".
RunResult ResultFromTrace(const std::string& trace) {
    RunResult r;
    r.end = RunResult::End::Timeout;
    std::istringstream in(trace);
    std::string lastGrab;
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, text that is not JSON parses to a discarded value, which is no
        // object, so other output mixed in with the trace is skipped.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || !j.contains("event"))
            continue;
        std::string event = j.value("event", "");
        r.time = j.value("t", r.time);
        if (event == "grab") {
            ++r.grabs;
            lastGrab = j.value("name", "");
        } else if (event == "pickup") {
            if (j.value("type", 0) == 0)  // nuts
                r.nuts += j.value("value", 1);
        } else if (event == "finish" || event == "win") {
            r.end = RunResult::End::Won;
            return r;
        } else if (event == "death" || event == "lose" || event == "reload") {
            ++r.deaths;
            r.end = event == "reload" ? RunResult::End::Fell : RunResult::End::Lost;
            r.lastGrab = lastGrab;
            return r;
        }
    }
    r.lastGrab = lastGrab;
    return r;
}

RunResult PlayLevel(const LevelEntry& level, unsigned long long seed, double seconds,
                    const std::string& workDir, const std::string& recordPath, bool human,
                    RunWatcher* watcher) {
    std::vector<std::string> args = {"--headless", "--autoplay",
                                     "--scene",    level.scene,
                                     "--seed",     std::to_string(seed),
                                     "--data-dir", workDir + "/data",
                                     "--seconds",  std::to_string(seconds),
                                     "--trace",    "-"};
    if (human)
        args.push_back("--human");
    if (!recordPath.empty()) {
        args.push_back("--record");
        args.push_back(recordPath);
    }
    std::ostringstream out, err;
    RunOutcome outcome;
    int code = RunProgram(args, out, err,
                          RunHooks{.stopAtOutcome = true, .watcher = watcher, .outcome = &outcome});
    // The trace comes on standard output, before the run's summary line.
    RunResult r = ResultFromTrace(out.str());
    // Giving up refines a Timeout alone; a win or loss already read from the trace stands.
    if (r.end == RunResult::End::Timeout && outcome.gaveUp)
        r.end = RunResult::End::Stuck;
    // A failing exit code overrides even a win in the trace, so the run can't count as won, though
    // its time and counts stay. Trailing newlines go because the table's error lines add their
    // own.
    if (code != 0) {
        r.end = RunResult::End::Error;
        r.error = err.str();
        while (!r.error.empty() && r.error.back() == '\n')
            r.error.pop_back();
    }
    r.key = level.key;
    r.scene = level.scene;
    r.seed = seed;
    return r;
}

const char* EndName(RunResult::End end) {
    switch (end) {
        case RunResult::End::Won:
            return "won";
        case RunResult::End::Lost:
            return "lost";
        case RunResult::End::Fell:
            return "fell";
        case RunResult::End::Timeout:
            return "timeout";
        case RunResult::End::Stuck:
            return "stuck";
        case RunResult::End::Error:
            return "error";
    }
    // Reached for a value outside the enum; without a default, compilers can warn about a case
    // left out.
    return "error";
}

std::string Cell(const RunResult& r) {
    if (!r.won())
        return EndName(r.end);
    char text[32];
    std::snprintf(text, sizeof text, "won %.1f s", r.time);
    return text;
}

}  // namespace app
