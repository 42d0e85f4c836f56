/*
 * Turns a flat list of run results into a text table and a JSON report in one pass over the
 * levels. WriteCheckTable cuts out a level's slice of runs, has Summarise total it, prints the row
 * and appends the same figures to the report. Findings such as errors, low win rates and dead ends
 * are gathered in lists on the way and printed after the last row, so they don't break up the
 * table. The results must lie level by level, with the same number of seeds for each, since slices
 * are found by index alone.
 */
#include "app/autoplay/check_table.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>

namespace app {

namespace {

// Totals over the runs of one level. The counts cover won and lost runs alike, while `time` is a
// running sum until Summarise divides it.
struct LevelSummary {
    int won = 0, runs = 0, grabs = 0, deaths = 0, nuts = 0;
    double time = 0;  // mean over won runs
    std::vector<std::string> lostAt;
};

// The map merges runs lost after the same grab and leaves `lostAt` sorted by name, not by count.
// Three losses, two after "Hook" and one before any grab, give "(nothing)" and "Hook x2".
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
            // Whatever is not a win lands here, so timeouts, stuck runs and errors are listed
            // beside real losses.
            ++lost[r.lastGrab.empty() ? "(nothing)" : r.lastGrab];
        }
    }
    // Without a win there is nothing to average: `time` stays 0, which the table shows as "-" and
    // the report as 0.
    if (s.won)
        s.time /= s.won;
    for (const auto& [name, n] : lost)
        s.lostAt.push_back(n > 1 ? name + " x" + std::to_string(n) : name);
    return s;
}

// The empty check is needed because find_first_not_of also gives npos for an empty string.
bool IsLevelNumber(const std::string& key) {
    return !key.empty() && key.find_first_not_of("0123456789") == std::string::npos;
}

std::string Fixed(double v, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

// Leaves at least one space after the text, so a cell that fills its column pushes the rest of the
// row right instead of running into the next cell.
std::string Pad(const std::string& s, size_t width) {
    return s.size() >= width ? s + " " : s + std::string(width - s.size(), ' ');
}

}  // namespace

std::optional<double> Band(const std::string& key) {
    // The tutorial and the first levels are for learning, the last ones for the practised.
    if (key == "tutorial")
        return 0.95;
    // The length limit keeps std::stoi within int and turns away keys such as "007"; "07" still
    // counts as 7.
    if (!IsLevelNumber(key) || key.size() > 2)
        return std::nullopt;
    int n = std::stoi(key);
    if (n < 1 || n > 30)
        return std::nullopt;
    // Levels 5, 15 and 25 still belong to the band they close: 5 needs 0.85, 6 needs 0.65, 26
    // needs 0.35.
    return n <= 5 ? 0.85 : n <= 15 ? 0.65 : n <= 25 ? 0.50 : 0.35;
}

nlohmann::json RunToJson(const RunResult& r) {
    nlohmann::json j = {{"seed", r.seed}, {"end", EndName(r.end)}, {"won", r.won()},
                        {"time", r.time}, {"grabs", r.grabs},      {"deaths", r.deaths},
                        {"nuts", r.nuts}, {"lastGrab", r.lastGrab}};
    if (!r.error.empty())
        j["error"] = r.error;
    return j;
}

// `results` needs levels.size() * run.seeds entries, and `run.windows`, when set, one entry per
// level in the same order; neither is checked here.
std::vector<std::string> WriteCheckTable(const std::vector<LevelEntry>& levels,
                                         const std::vector<RunResult>& results, const CheckRun& run,
                                         std::ostream& out, std::ostream& err,
                                         nlohmann::json& report) {
    // Many seeds make the table too wide: their cells are in the report then.
    bool seedCells = run.seeds <= 8;

    // The table: one row per level, one column per seed.
    size_t keyWidth = 9, sceneWidth = 12;
    for (const LevelEntry& l : levels) {
        keyWidth = std::max(keyWidth, l.key.size() + 2);
        sceneWidth = std::max(sceneWidth, l.scene.size() + 2);
    }
    out << Pad("level", keyWidth) << Pad("scene", sceneWidth);
    for (int s = 1; seedCells && s <= run.seeds; ++s)
        out << Pad("seed " + std::to_string(s), 12);
    out << Pad("won", 6) << Pad("time s", 8) << Pad("grabs", 7) << Pad("deaths", 7)
        << Pad("nuts", 6);
    if (run.human)
        out << Pad("band", 7);
    if (run.windows)
        out << Pad("press s", 9) << Pad("release s", 11) << Pad("dead ends", 11);
    out << "last grabbed before a loss\n";
    report = {{"seeds", run.seeds},
              {"player", run.human ? "human" : "sure"},
              {"levels", nlohmann::json::array()}};
    std::vector<std::string> wonByNone, wonByFew, errors, belowBand, easier, deadEnds;
    std::vector<std::string> sweepErrors;  // also in `errors`
    int runsWon = 0;
    for (size_t l = 0; l < levels.size(); ++l) {
        // With 3 seeds, level index 2 takes results 6 to 8.
        std::vector<RunResult> runs(results.begin() + static_cast<long>(l * run.seeds),
                                    results.begin() + static_cast<long>((l + 1) * run.seeds));
        LevelSummary s = Summarise(runs);
        runsWon += s.won;
        out << Pad(levels[l].key, keyWidth) << Pad(levels[l].scene, sceneWidth);
        nlohmann::json runsJson = nlohmann::json::array();
        for (const RunResult& r : runs) {
            if (seedCells)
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
            << Pad(std::to_string(s.deaths), 7) << Pad(std::to_string(s.nuts), 6);
        std::optional<double> band = Band(levels[l].key);
        double rate = s.runs ? static_cast<double>(s.won) / s.runs : 0;
        if (run.human) {
            // The 1e-9 forgives floating-point error when the rate should equal the band, as with
            // 13 wins in 20 against 0.65. Adding 0.5 rounds the percentage, since the cast alone
            // would cut 34.99 to 34.
            out << Pad(band ? std::string(rate + 1e-9 >= *band ? "" : "BELOW ") +
                                  std::to_string(static_cast<int>(*band * 100 + 0.5)) + "%"
                            : "-",
                       7);
            if (band && rate + 1e-9 < *band)
                belowBand.push_back(levels[l].key);
            // No level easier than the one two before it: the curve only climbs.
            if (l >= 2 && IsLevelNumber(levels[l].key) && IsLevelNumber(levels[l - 2].key)) {
                // Two before means two rows up in `levels`, not two lower in number: with 3, 7 and
                // 9 picked, 9 is held against 3. Its slice is summed afresh because summaries are
                // not kept between rows.
                LevelSummary before =
                    Summarise({results.begin() + static_cast<long>((l - 2) * run.seeds),
                               results.begin() + static_cast<long>((l - 1) * run.seeds)});
                // Cross-multiplying compares the win shares in whole numbers: 4/5 after 3/5 gives
                // 20 > 15 and is listed, while equal shares are not.
                if (s.won * before.runs > before.won * s.runs)
                    easier.push_back(levels[l].key + " (" + std::to_string(s.won) + "/" +
                                     std::to_string(s.runs) + ") after " + levels[l - 2].key +
                                     " (" + std::to_string(before.won) + "/" +
                                     std::to_string(before.runs) + ")");
            }
        }
        nlohmann::json windowsJson;
        if (run.windows) {
            const LevelWindows& w = (*run.windows)[l];
            // With no hookables swept, the narrowest windows have nothing to describe, so "-" is
            // shown in place of a number.
            bool any = !w.hookables.empty();
            out << Pad(any ? Fixed(w.narrowestPress, 2) : "-", 9)
                << Pad(any ? Fixed(w.narrowestRelease, 2) : "-", 11)
                << Pad(std::to_string(w.deadEnds), 11);
            nlohmann::json hookables = nlohmann::json::array();
            for (const HookableWindows& h : w.hookables) {
                hookables.push_back(ToJson(h));
                for (double d : h.deadEnds)
                    deadEnds.push_back(levels[l].key + ": " + h.name + " at " + Fixed(h.grabAt, 2) +
                                       " s, let go " + Fixed(d, 2) + " s after the grab");
                if (!h.error.empty()) {
                    // A sweep error goes in both lists: `errors` for the error stream,
                    // `sweepErrors` for the report's summary.
                    errors.push_back(levels[l].key + " sweep of " + h.name + ": " + h.error);
                    sweepErrors.push_back(errors.back());
                }
            }
            if (!w.baseline.error.empty()) {
                errors.push_back(levels[l].key + " sweep: " + w.baseline.error);
                sweepErrors.push_back(errors.back());
            }
            windowsJson = {{"baselineSeed", w.baseline.seed},
                           {"baselineWon", w.baseline.won},
                           {"narrowestPress", w.narrowestPress},
                           {"narrowestRelease", w.narrowestRelease},
                           {"deadEnds", w.deadEnds},
                           {"hookables", hookables}};
        }
        out << (lostAt.empty() ? "-" : lostAt) << "\n";
        // A level with no win goes in the first list alone. The other test is won/runs < 3/5 in
        // whole numbers: with 5 seeds, 2 wins give 10 < 15 and are listed, 3 give 15 and are not.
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
        // The band is reported whichever player ran, though `belowBand` fills up for the
        // human-like one alone.
        if (band)
            report["levels"].back()["band"] = *band;
        if (run.windows)
            report["levels"].back()["windows"] = windowsJson;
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
    for (const std::string& l : belowBand)
        out << "check-levels: level " << l << " is won by the human-like player less often than "
            << "its band asks\n";
    for (const std::string& l : easier)
        out << "check-levels: level " << l << " is easier than the level two before it\n";
    if (run.windows) {
        size_t hookables = 0;
        for (const LevelWindows& w : *run.windows)
            hookables += w.hookables.size();
        out << "check-levels: swept " << hookables << " hookables of " << levels.size()
            << " levels on " << run.jobs << " jobs in " << Fixed(run.sweepWallSeconds, 1) << " s; "
            << deadEnds.size() << " dead ends\n";
        for (const std::string& d : deadEnds)
            out << "check-levels: dead end on level " << d << "\n";
    }
    report["summary"] = {{"runs", results.size()},         {"won", runsWon},
                         {"wallSeconds", run.wallSeconds}, {"jobs", run.jobs},
                         {"wonByNone", wonByNone},         {"wonByFew", wonByFew}};
    // These two are written even when empty, whereas the keys below appear just for the runs they
    // apply to.
    report["summary"]["belowBand"] = belowBand;
    report["summary"]["deadEnds"] = deadEnds;
    if (run.human)
        report["summary"]["easierThanTwoBefore"] = easier;
    if (run.windows) {
        report["summary"]["sweepWallSeconds"] = run.sweepWallSeconds;
        report["summary"]["sweepErrors"] = sweepErrors;
    }
    return wonByNone;
}

}  // namespace app
