#include "app/autoplay/check_table.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>

namespace app {

namespace {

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

nlohmann::json RunToJson(const RunResult& r) {
    nlohmann::json j = {{"seed", r.seed}, {"end", EndName(r.end)}, {"won", r.won()},
                        {"time", r.time}, {"grabs", r.grabs},      {"deaths", r.deaths},
                        {"nuts", r.nuts}, {"lastGrab", r.lastGrab}};
    if (!r.error.empty())
        j["error"] = r.error;
    return j;
}

std::vector<std::string> WriteCheckTable(const std::vector<LevelEntry>& levels,
                                         const std::vector<RunResult>& results, const CheckRun& run,
                                         std::ostream& out, std::ostream& err,
                                         nlohmann::json& report) {
    size_t keyWidth = 9, sceneWidth = 12;
    for (const LevelEntry& l : levels) {
        keyWidth = std::max(keyWidth, l.key.size() + 2);
        sceneWidth = std::max(sceneWidth, l.scene.size() + 2);
    }
    out << Pad("level", keyWidth) << Pad("scene", sceneWidth);
    for (int s = 1; s <= run.seeds; ++s)
        out << Pad("seed " + std::to_string(s), 12);
    out << Pad("won", 6) << Pad("time s", 8) << Pad("grabs", 7) << Pad("deaths", 7)
        << Pad("nuts", 6) << "last grabbed before a loss\n";
    report = {{"seeds", run.seeds}, {"levels", nlohmann::json::array()}};
    std::vector<std::string> wonByNone, wonByFew, errors;
    int runsWon = 0;
    for (size_t l = 0; l < levels.size(); ++l) {
        std::vector<RunResult> runs(results.begin() + static_cast<long>(l * run.seeds),
                                    results.begin() + static_cast<long>((l + 1) * run.seeds));
        LevelSummary s = Summarise(runs);
        runsWon += s.won;
        out << Pad(levels[l].key, keyWidth) << Pad(levels[l].scene, sceneWidth);
        nlohmann::json runsJson = nlohmann::json::array();
        for (const RunResult& r : runs) {
            out << Pad(Cell(r), 12);
            runsJson.push_back(RunToJson(r));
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
    out << "check-levels: " << levels.size() << " levels x " << run.seeds << " seeds on "
        << run.jobs << " jobs: " << runsWon << "/" << results.size() << " runs won in "
        << Fixed(run.wallSeconds, 1) << " s";
    if (!wonByFew.empty()) {
        out << "; won by fewer than 3 in 5 seeds:";
        for (const std::string& k : wonByFew)
            out << " " << k;
    }
    out << "\n";
    for (const std::string& l : wonByNone)
        out << "check-levels: level " << l << " was won by no seed\n";
    report["summary"] = {{"runs", results.size()},         {"won", runsWon},
                         {"wallSeconds", run.wallSeconds}, {"jobs", run.jobs},
                         {"wonByNone", wonByNone},         {"wonByFew", wonByFew}};
    return wonByNone;
}

}  // namespace app
