// Job slots shared by a process and every process forked from it, at any depth: a pipe that
// holds one byte per free slot. A process that runs holds one slot of its own; one that waits
// for the children it forked lends its own slot to one of them and takes more from the pipe for
// the others, so all of them together never run more at once than the slots allow, and the
// work of one job can spread over slots that other jobs leave free.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace app {

class JobSlots {
  public:
    /// A pool of `slots` slots (at least 1), one of which is the caller's own.
    explicit JobSlots(int slots);
    ~JobSlots();
    JobSlots(const JobSlots&) = delete;
    JobSlots& operator=(const JobSlots&) = delete;

    /// Takes a free slot without waiting; false when none is free (or there is no pool).
    bool TryTake();
    /// Gives back a slot taken with TryTake.
    void Give();
    /// Readable while a slot may be free (for poll); -1 when there is no pool.
    int fd() const { return read_; }

  private:
    int read_ = -1, write_ = -1;
};

/// fork(), tried again for a while when the system is short of processes or memory for the
/// moment (a loaded machine): a try that could not start would change what a sweep finds.
pid_t ForkWhenAble();

/// A child forked for a task: its process and the read end of the pipe its result comes on.
struct ForkedChild {
    pid_t pid = -1;
    int fd = -1;
    std::string error;  // why it could not be started (pid < 0)
};

/// What a task's child gave back.
struct ChildResult {
    bool started = false;   // false: not wanted any more when its turn came
    bool finished = false;  // it has ended and what it gave is here
    std::string bytes;      // everything it wrote on its pipe
    int status = 0;         // its wait status
    std::string error;      // it could not be started
};

/// Runs tasks 0..count-1, each in a child that `start(i, open)` forks (the child closes the
/// pipes `open` of its running siblings), in index order and as many at
/// once as slots allow: one on the caller's own slot, the others on slots taken from `slots`
/// (none: one at a time). Before task i starts, `wanted(i, results)` may say it is not needed
/// any more from the results come back so far (a task that is not started keeps started =
/// false). `done(i, result)` is told as each task ends (or is passed over). The caller waits
/// meanwhile; what comes back does not depend on how many run at once, only on which tasks were
/// wanted.
std::vector<ChildResult> RunChildren(
    size_t count, JobSlots* slots,
    const std::function<ForkedChild(size_t, const std::vector<int>&)>& start,
    const std::function<bool(size_t, const std::vector<ChildResult>&)>& wanted = nullptr,
    const std::function<void(size_t, const ChildResult&)>& done = nullptr);

}  // namespace app
