#include "app/autoplay/job_slots.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace app {

JobSlots::JobSlots(int slots) {
    int fds[2];
    if (::pipe(fds) != 0)
        return;  // no pool: everything runs one at a time
    read_ = fds[0];
    write_ = fds[1];
    // Many processes poll the pipe and race for a byte: a reader that loses must not block.
    ::fcntl(read_, F_SETFL, ::fcntl(read_, F_GETFL) | O_NONBLOCK);
    ::fcntl(read_, F_SETFD, FD_CLOEXEC);
    ::fcntl(write_, F_SETFD, FD_CLOEXEC);
    for (int i = 1; i < slots; ++i)
        Give();
}

JobSlots::~JobSlots() {
    if (read_ >= 0)
        ::close(read_);
    if (write_ >= 0)
        ::close(write_);
}

bool JobSlots::TryTake() {
    if (read_ < 0)
        return false;
    char byte;
    for (;;) {
        ssize_t n = ::read(read_, &byte, 1);
        if (n == 1)
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        return false;
    }
}

void JobSlots::Give() {
    if (write_ < 0)
        return;
    const char byte = '+';
    while (::write(write_, &byte, 1) < 0 && errno == EINTR) {
    }
}

pid_t ForkWhenAble() {
    for (int attempt = 0;; ++attempt) {
        pid_t pid = ::fork();
        if (pid >= 0 || (errno != EAGAIN && errno != ENOMEM) || attempt == 40)
            return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(25 * (1 + attempt / 4)));
    }
}

std::vector<ChildResult> RunChildren(
    size_t count, JobSlots* slots,
    const std::function<ForkedChild(size_t, const std::vector<int>&)>& start,
    const std::function<bool(size_t, const std::vector<ChildResult>&)>& wanted,
    const std::function<void(size_t, const ChildResult&)>& done) {
    struct Running {
        pid_t pid;
        int fd;
        size_t index;
        bool taken;  // runs on a slot taken from the pool, not on the caller's own
    };
    std::vector<ChildResult> results(count);
    std::vector<Running> running;
    size_t next = 0;
    // The caller's own slot: a child runs on it, or it is free for the next task, or (nothing
    // left to start) it is lent to the pool, and the first slot a child of ours gives back
    // becomes ours again, so the caller holds one when it goes on.
    enum class Own { Lent, Free, Pooled } own = Own::Free;
    auto finish = [&](size_t index) {
        results[index].finished = true;
        if (done)
            done(index, results[index]);
    };
    for (;;) {
        while (next < count) {
            if (wanted && !wanted(next, results)) {
                finish(next++);
                continue;
            }
            bool taken = false;
            if (own != Own::Free) {
                if (!slots || !slots->TryTake())
                    break;
                taken = true;
            }
            std::vector<int> open;
            for (const Running& r : running)
                open.push_back(r.fd);
            const size_t index = next++;
            ForkedChild child = start(index, open);
            results[index].started = true;
            if (child.pid < 0) {
                results[index].error = child.error;
                if (taken)
                    slots->Give();
                finish(index);
                continue;
            }
            running.push_back({child.pid, child.fd, index, taken});
            if (!taken)
                own = Own::Lent;
        }
        if (running.empty())
            break;  // and so every task was started or passed over
        if (own == Own::Free && next >= count && slots && slots->fd() >= 0) {
            slots->Give();
            own = Own::Pooled;
        }
        std::vector<pollfd> polls;
        for (const Running& r : running)
            polls.push_back({r.fd, POLLIN, 0});
        // A slot given back anywhere may start the next task here.
        if (next < count && slots && slots->fd() >= 0)
            polls.push_back({slots->fd(), POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0)
            continue;
        for (size_t i = 0, k = 0; i < running.size(); ++k) {
            Running& r = running[i];
            if (!(polls[k].revents & (POLLIN | POLLHUP | POLLERR))) {
                ++i;
                continue;
            }
            char buffer[4096];
            ssize_t n = ::read(r.fd, buffer, sizeof buffer);
            if (n > 0) {
                results[r.index].bytes.append(buffer, static_cast<size_t>(n));
                ++i;
                continue;
            }
            if (n < 0 && errno == EINTR) {
                ++i;
                continue;
            }
            ::close(r.fd);
            int status = 0;
            while (::waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
            }
            results[r.index].status = status;
            if (!r.taken)
                own = Own::Free;
            else if (own == Own::Pooled)
                own = Own::Free;  // the slot lent to the pool comes back as this one
            else
                slots->Give();
            const size_t index = r.index;
            running.erase(running.begin() + static_cast<long>(i));
            finish(index);
        }
    }
    return results;
}

}  // namespace app
