#pragma once
// A fixed team of worker threads owned by whoever runs a job on it: the caller works too,
// and run() returns only once every piece is done, so nothing outlives the call.
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace quill {

// Returns once value is at least target: watches it for a short while, then sleeps until
// a notify_all on it. A thread sharing a job waits so for the others' part.
void awaitAtLeast(const std::atomic<int>& value, int target);

class WorkerTeam {
public:
    // A team of `threads` in all: the caller and threads - 1 workers (none for 1 or less).
    explicit WorkerTeam(int threads);
    ~WorkerTeam();
    WorkerTeam(const WorkerTeam&) = delete;
    WorkerTeam& operator=(const WorkerTeam&) = delete;

    int size() const { return static_cast<int>(workers_.size()) + 1; }

    // Calls piece(k) once for every k in 0 .. count - 1, spread over the team, each
    // thread taking the next piece not yet taken. Returns when all are done; the first
    // failure thrown by a piece is thrown again here, after the others have finished.
    void run(int count, const std::function<void(int)>& piece);

    // The number of threads the machine can run at once (at least 1).
    static int machineThreads();

    // The threads the program's last run was given (1 before any run): what work done on
    // a run's behalf after it, such as encoding its picture, may take too.
    static int lastRunThreads();
    static void noteRunThreads(int threads);

private:
    void work(std::stop_token stop);
    void takePieces();

    std::vector<std::jthread> workers_;
    // A new job is announced by a new generation; workers sleep on it between jobs.
    std::atomic<std::uint32_t> generation_{0};
    // Workers still inside the current job; the caller waits for this to reach 0.
    std::atomic<int> busy_{0};
    const std::function<void(int)>* piece_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    std::mutex failureMutex_;
    std::exception_ptr failure_;
};

}  // namespace quill
