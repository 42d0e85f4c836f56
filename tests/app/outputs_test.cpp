// Outputs the program writes on request: a FIFO with no reader is an error at once, never a
// wait; a write that fails (a full disk) is an error with exit code 1, and nothing says it
// succeeded before the write is known to be good.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/check_levels.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using testing_support::RunNutrun;
using testing_support::RunResult;

TEST(OutputsTest, AFifoWithNoReaderIsRefusedAtOnce) {
    testing_support::TempDir dir;
    const std::string fifo = (dir.path() / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* option;
        const char* what;
    } cases[] = {{"--trace", "the trace"},
                 {"--analytics-log", "the analytics log"},
                 {"--screenshot", "the screenshot"},
                 {"--record", "the run record"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        RunResult r = RunNutrun({"--headless", "--scene", "Playground", "--frames", "3",
                                 "--data-dir", (dir.path() / "d").string(), c.option, fifo});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(std::string("cannot write ") + c.what + " " + fifo +
                             ": a FIFO with no reader"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out.find("recorded"), std::string::npos) << r.out;
    }
}

TEST(OutputsTest, AFullDiskFailsTheRecordAndTheReportWithoutClaimingSuccess) {
    testing_support::TempDir dir;
    RunResult r = RunNutrun({"--headless", "--scene", "Playground", "--frames", "3", "--data-dir",
                             (dir.path() / "d").string(), "--record", "/dev/full"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot write the run record /dev/full"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("recorded"), std::string::npos) << r.out;

    std::ostringstream out, err;
    EXPECT_EQ(app::RunCheckLevels({"--levels", "Playground", "--seeds", "1", "--jobs", "1",
                                   "--seconds", "0.5", "--json", "/dev/full"},
                                  out, err),
              1)
        << out.str();
    EXPECT_EQ(err.str(), "nutrun check-levels: cannot write the report /dev/full\n");
}

}  // namespace
