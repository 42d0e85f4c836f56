// Tasks run in forked children on job slots: all of them, results in task order, never more
// working at once than the slots (children that fork children of their own included), and a
// task that is no longer wanted is not started.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "app/autoplay/job_slots.h"
#include "support/temp_dir.h"

namespace {

/// Counts the children working at once in a file, under a lock: the most seen is kept.
class Gauge {
  public:
    explicit Gauge(std::string path) : path_(std::move(path)) { Write(0, 0); }
    void Enter() { Change(+1); }
    void Leave() { Change(-1); }
    int Most() {
        auto [now, most] = Read();
        return most;
    }

  private:
    std::pair<int, int> Read() {
        std::ifstream in(path_);
        int now = 0, most = 0;
        in >> now >> most;
        return {now, most};
    }
    void Write(int now, int most) {
        std::ofstream out(path_, std::ios::trunc);
        out << now << " " << most << "\n";
    }
    void Change(int by) {
        int lock = ::open((path_ + ".lock").c_str(), O_CREAT | O_RDWR, 0600);
        ::flock(lock, LOCK_EX);
        auto [now, most] = Read();
        now += by;
        Write(now, std::max(now, most));
        ::flock(lock, LOCK_UN);
        ::close(lock);
    }
    std::string path_;
};

/// Forks a child that runs `body` and writes what it returns on its pipe.
app::ForkedChild Fork(const std::vector<int>& open, const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {-1, -1, "no pipe"};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        for (int fd : open)
            ::close(fd);
        std::string out = body();
        if (::write(fds[1], out.data(), out.size()) < 0)
            ::_exit(1);
        ::_exit(0);
    }
    ::close(fds[1]);
    return {pid, fds[0], ""};
}

void Work(Gauge& gauge) {
    gauge.Enter();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    gauge.Leave();
}

TEST(JobSlots, EveryTaskRunsInOrderAndNoMoreWorkAtOnceThanTheSlots) {
    testing_support::TempDir dir;
    for (int slots : {1, 3}) {
        SCOPED_TRACE("slots " + std::to_string(slots));
        Gauge gauge((dir.path() / ("gauge" + std::to_string(slots))).string());
        app::JobSlots pool(slots);
        // Each task waits for two of its own, on the same pool, as a sweep's tries do.
        auto results = app::RunChildren(8, &pool, [&](size_t i, const std::vector<int>& open) {
            return Fork(open, [&, i] {
                auto inner = app::RunChildren(2, &pool, [&](size_t, const std::vector<int>& o) {
                    return Fork(o, [&] {
                        Work(gauge);
                        return std::string("x");
                    });
                });
                std::string out = std::to_string(i);
                for (const auto& r : inner)
                    out += r.bytes;
                return out;
            });
        });
        ASSERT_EQ(results.size(), 8u);
        for (size_t i = 0; i < results.size(); ++i) {
            EXPECT_TRUE(results[i].started && results[i].finished);
            EXPECT_EQ(results[i].bytes, std::to_string(i) + "xx");
        }
        EXPECT_GE(gauge.Most(), 1);
        EXPECT_LE(gauge.Most(), slots);
        // Every slot is back: as many tasks as slots can start at once again.
        int free = 0;
        while (pool.TryTake())
            ++free;
        EXPECT_EQ(free, slots - 1);  // and the caller's own
    }
}

TEST(JobSlots, ATaskNoLongerWantedIsNotStarted) {
    app::JobSlots pool(1);  // one at a time: each result is back before the next is asked
    auto results = app::RunChildren(
        6, &pool,
        [](size_t i, const std::vector<int>& open) {
            return Fork(open, [i] { return std::string(i == 2 ? "stop" : "go"); });
        },
        [](size_t i, const std::vector<app::ChildResult>& back) {
            return std::none_of(back.begin(), back.begin() + static_cast<long>(i),
                                [](const app::ChildResult& r) { return r.bytes == "stop"; });
        });
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].started, i <= 2) << i;
        EXPECT_TRUE(results[i].finished) << i;
    }
}

}  // namespace
