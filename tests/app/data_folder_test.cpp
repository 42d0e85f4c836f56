// The data folder: one program at a time (a second is refused in one line while the first
// holds it), and a prefs store that does not read is kept aside, never overwritten.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/data_lock.h"
#include "platform/serialization/json_file.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using testing_support::RunNutrun;
using testing_support::RunResult;

TEST(DataFolderTest, ASecondProgramOnTheSameDataFolderIsRefused) {
    testing_support::TempDir dir;
    const std::string data = (dir.path() / "d").string();
    const std::vector<std::vector<std::string>> commands = {
        {"--headless", "--frames", "2", "--data-dir", data},
        {"prefs", "set", "IsLoadOnStart", "1", "--data-dir", data},
        {"save", "reset", "--data-dir", data},
    };
    {
        std::string error;
        auto first = app::DataFolderLock::Take(data, error);
        ASSERT_TRUE(first) << error;
        EXPECT_FALSE(app::DataFolderLock::Take(data, error));
        for (const auto& args : commands) {
            SCOPED_TRACE(args[0]);
            RunResult r = RunNutrun(args);
            EXPECT_EQ(r.code, 2);
            EXPECT_NE(r.err.find("another nutrun is using the data folder " + data),
                      std::string::npos)
                << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
        // Reading the save's path changes nothing and needs no lock.
        EXPECT_EQ(RunNutrun({"save", "path", "--data-dir", data}).code, 0);
    }
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        RunResult r = RunNutrun(args);
        EXPECT_EQ(r.code, 0) << r.err;
    }
}

TEST(DataFolderTest, ADamagedPrefsFileIsKeptAsideAndOtherKeysSurvive) {
    testing_support::TempDir dir;
    const std::string data = (dir.path() / "d").string();
    dir.Write("d/prefs.json", "{\"Level\": 4, \"Sound\"");
    RunResult r = RunNutrun({"prefs", "set", "IsLoadOnStart", "1", "--data-dir", data});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("it was kept as " + data + "/prefs.damaged-1.json"), std::string::npos)
        << r.err;
    std::string kept, now;
    ASSERT_TRUE(platform::ReadTextFile(dir.path() / "d/prefs.damaged-1.json", kept));
    EXPECT_EQ(kept, "{\"Level\": 4, \"Sound\"");
    ASSERT_TRUE(platform::ReadTextFile(dir.path() / "d/prefs.json", now));
    EXPECT_EQ(now, "{\"IsLoadOnStart\":1}");

    // Entries that are no whole number of the store are written back as they were.
    dir.Write("d/prefs.json", "{\"Name\": \"nut\", \"Big\": 99999999999, \"Level\": 3}");
    EXPECT_EQ(RunNutrun({"prefs", "set", "Level", "5", "--data-dir", data}).code, 0);
    ASSERT_TRUE(platform::ReadTextFile(dir.path() / "d/prefs.json", now));
    EXPECT_EQ(now, "{\"Big\":99999999999,\"Level\":5,\"Name\":\"nut\"}");
}

TEST(DataFolderTest, APrefsWriteThatFailsIsNoSuccess) {
    // Nothing can be created below /proc, not even by root: as a read-only disk.
    RunResult r = RunNutrun({"prefs", "set", "Level", "5", "--data-dir", "/proc/sys"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("nutrun prefs: Prefs: cannot write /proc/sys/"), std::string::npos)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
