// The table and summary of check-levels, from results made by hand: the figures of each column,
// the notes under it and the report agree with the runs they sum up.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/autoplay/check_table.h"

namespace {

using End = app::RunResult::End;

app::RunResult Result(End end, double time, int grabs, int deaths, int nuts,
                      std::string lastGrab = "", std::string error = "") {
    app::RunResult r;
    r.end = end;
    r.time = time;
    r.grabs = grabs;
    r.deaths = deaths;
    r.nuts = nuts;
    r.lastGrab = std::move(lastGrab);
    r.error = std::move(error);
    return r;
}

/// The cells of a table row: columns are set apart by two spaces or more.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::string cell;
    for (size_t i = 0; i <= row.size(); ++i) {
        bool gap = i == row.size() || (row[i] == ' ' && i + 1 < row.size() && row[i + 1] == ' ');
        if (!gap) {
            cell += row[i];
            continue;
        }
        if (!cell.empty())
            cells.push_back(cell);
        cell.clear();
        while (i + 1 < row.size() && row[i + 1] == ' ')
            ++i;
    }
    return cells;
}

TEST(CheckTable, ColumnsSumTheRunsOfEachLevelAndTheNotesNameTheWeakOnes) {
    std::vector<app::LevelEntry> levels = {
        {"tutorial", "Tutorial"}, {"1", "Level_1"}, {"2", "Level_2"}, {"3", "Level_3"}};
    std::vector<app::RunResult> results = {
        // tutorial: never won
        Result(End::Fell, 8, 1, 0, 0, "Rope"), Result(End::Fell, 8, 1, 0, 0, "Rope"),
        Result(End::Lost, 9, 2, 1, 0, "Bar"), Result(End::Lost, 4, 0, 1, 0),
        Result(End::Fell, 7, 1, 0, 0, "Rope"),
        // 1: every seed wins; the mean is of the five times
        Result(End::Won, 10, 2, 0, 1), Result(End::Won, 11, 2, 0, 2), Result(End::Won, 12, 3, 0, 3),
        Result(End::Won, 13, 3, 0, 4), Result(End::Won, 14, 5, 0, 5),
        // 2: three in five is enough; the lost runs' times are not in the mean
        Result(End::Won, 20, 4, 0, 0), Result(End::Lost, 99, 1, 1, 0, "Bar"),
        Result(End::Won, 21, 4, 0, 0), Result(End::Fell, 99, 1, 0, 0, "Bar"),
        Result(End::Won, 23, 4, 1, 0),
        // 3: two in five is too few; a run that could not be played counts as not won
        Result(End::Won, 30, 6, 0, 2), Result(End::Lost, 5, 1, 1, 0, "Rope"),
        Result(End::Won, 31, 6, 0, 2), Result(End::Fell, 3, 0, 0, 0),
        Result(End::Error, 0, 0, 0, 0, "", "the run crashed (signal 11)")};
    for (size_t i = 0; i < results.size(); ++i) {
        results[i].key = levels[i / 5].key;
        results[i].scene = levels[i / 5].scene;
        results[i].seed = i % 5 + 1;
    }
    std::ostringstream out, err;
    nlohmann::json report;
    auto none = app::WriteCheckTable(levels, results, {5, 3, 1.5}, out, err, report);
    EXPECT_EQ(none, std::vector<std::string>{"tutorial (Tutorial)"});

    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 7u) << out.str();
    size_t at = 0;
    for (const char* label : {"level", "scene", "seed 1", "seed 5", "won", "time s", "grabs",
                              "deaths", "nuts", "last grabbed before a loss"}) {
        at = lines[0].find(label, at);
        EXPECT_NE(at, std::string::npos) << label << " in " << lines[0];
    }
    // level, scene, five cells, won, time, grabs per run, deaths, nuts, last grabbed
    const std::vector<std::vector<std::string>> rows = {
        {"tutorial", "Tutorial", "fell", "fell", "lost", "lost", "fell", "0/5", "-", "1.0", "2",
         "0", "(nothing), Bar, Rope x3"},
        {"1", "Level_1", "won 10.0 s", "won 11.0 s", "won 12.0 s", "won 13.0 s", "won 14.0 s",
         "5/5", "12.0", "3.0", "0", "15", "-"},
        {"2", "Level_2", "won 20.0 s", "lost", "won 21.0 s", "fell", "won 23.0 s", "3/5", "21.3",
         "2.8", "2", "0", "Bar x2"},
        {"3", "Level_3", "won 30.0 s", "lost", "won 31.0 s", "fell", "error", "2/5", "30.5", "2.6",
         "1", "4", "(nothing) x2, Rope"},
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(lines[r + 1]);
        EXPECT_EQ(Cells(lines[r + 1]), rows[r]);
    }
    EXPECT_EQ(lines[5],
              "check-levels: 4 levels x 5 seeds on 3 jobs: 10/20 runs won in 1.5 s; won by fewer "
              "than 3 in 5 seeds: 3");
    EXPECT_EQ(lines[6], "check-levels: level tutorial (Tutorial) was won by no seed");
    EXPECT_EQ(err.str(), "nutrun check-levels: 3 seed 5: the run crashed (signal 11)\n");

    // The report holds the same figures.
    ASSERT_EQ(report["levels"].size(), 4u);
    const auto& two = report["levels"][2];
    EXPECT_EQ(two["key"], "2");
    EXPECT_EQ(two["won"], 3);
    EXPECT_EQ(two["runs"], 5);
    EXPECT_NEAR(two["meanTime"].get<double>(), 64.0 / 3, 1e-9);
    EXPECT_EQ(two["grabs"], 14);
    EXPECT_EQ(two["deaths"], 2);
    EXPECT_EQ(two["lostAt"], nlohmann::json::array({"Bar x2"}));
    EXPECT_EQ(two["results"][1]["end"], "lost");
    EXPECT_EQ(report["levels"][3]["results"][4]["error"], "the run crashed (signal 11)");
    EXPECT_EQ(report["summary"]["runs"], 20);
    EXPECT_EQ(report["summary"]["won"], 10);
    EXPECT_EQ(report["summary"]["jobs"], 3);
    EXPECT_EQ(report["summary"]["wonByNone"], nlohmann::json::array({"tutorial (Tutorial)"}));
    EXPECT_EQ(report["summary"]["wonByFew"], nlohmann::json::array({"3"}));
}

// The note on weak levels is a share of the seeds played: one in two is fewer than three in
// five, one in one is not; a check with no weak level ends its summary line with the time.
TEST(CheckTable, TheWeakLevelNoteIsAShareOfTheSeeds) {
    struct Case {
        int seeds;
        std::vector<End> ends;
        bool weak;
    };
    for (const Case& c : {Case{2, {End::Won, End::Lost}, true}, Case{1, {End::Won}, false},
                          Case{4, {End::Won, End::Won, End::Won, End::Lost}, false},
                          Case{5, {End::Won, End::Won, End::Lost, End::Lost, End::Lost}, true}}) {
        SCOPED_TRACE(c.seeds);
        std::vector<app::RunResult> results;
        for (End e : c.ends)
            results.push_back(Result(e, 10, 1, 0, 0));
        std::ostringstream out, err;
        nlohmann::json report;
        EXPECT_TRUE(
            app::WriteCheckTable({{"7", "Level_7"}}, results, {c.seeds, 1, 2}, out, err, report)
                .empty());
        EXPECT_EQ(out.str().find("runs won in 2.0 s; won by fewer than 3 in 5 seeds: 7\n") !=
                      std::string::npos,
                  c.weak)
            << out.str();
        EXPECT_EQ(out.str().find("runs won in 2.0 s\n") != std::string::npos, !c.weak);
    }
}

}  // namespace

namespace {

// A sweep that could not make all its tries has wrong windows: its errors are named in the
// summary (which fails the check), apart from the errors of the seeds' runs.
TEST(CheckTable, ASweepErrorIsNamedInTheSummary) {
    std::vector<app::LevelEntry> levels = {{"1", "Level_1"}, {"2", "Level_2"}};
    std::vector<app::RunResult> results = {Result(End::Won, 10, 1, 0, 0),
                                           Result(End::Won, 11, 1, 0, 0)};
    results[0].key = "1";
    results[1].key = "2";
    std::vector<app::LevelWindows> windows(2);
    app::HookableWindows fine, failed;
    fine.name = failed.name = "Rope";
    failed.error = "a try crashed (signal 9)";
    windows[0].hookables = {fine};
    windows[1].hookables = {fine, failed};
    app::CheckRun run;
    run.windows = &windows;
    std::ostringstream out, err;
    nlohmann::json report;
    app::WriteCheckTable(levels, results, run, out, err, report);
    EXPECT_EQ(report["summary"]["sweepErrors"],
              nlohmann::json::array({"2 sweep of Rope: a try crashed (signal 9)"}))
        << report["summary"].dump();
    EXPECT_NE(err.str().find("2 sweep of Rope: a try crashed (signal 9)"), std::string::npos);
}

}  // namespace
