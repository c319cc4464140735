#include "base/WorkerTeam.h"

#include <chrono>

namespace quill {

namespace {

// A step of a run takes under a millisecond, and waking a sleeping thread can take a good
// part of that; so a thread that waits for the next job or for the others to finish
// watches for a short while before it sleeps. Not longer: where cores are shared (a busy
// machine, virtual cores), a watching thread takes time from the one it waits for.
constexpr auto kWatch = std::chrono::microseconds(50);

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Returns once value differs from old: watches first, then sleeps.
template <typename T>
void awaitChange(const std::atomic<T>& value, T old) {
    const auto until = std::chrono::steady_clock::now() + kWatch;
    for (int k = 1; value.load(std::memory_order_acquire) == old; ++k) {
        relax();
        if (k % 64 == 0 && std::chrono::steady_clock::now() > until) {
            value.wait(old, std::memory_order_acquire);
            return;
        }
    }
}

}  // namespace

void awaitAtLeast(const std::atomic<int>& value, int target) {
    for (int seen = value.load(std::memory_order_acquire); seen < target;
         seen = value.load(std::memory_order_acquire))
        awaitChange(value, seen);
}

WorkerTeam::WorkerTeam(int threads) {
    for (int k = 1; k < threads; ++k) workers_.emplace_back([this](std::stop_token stop) { work(stop); });
}

WorkerTeam::~WorkerTeam() {
    for (std::jthread& w : workers_) w.request_stop();
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    // The jthreads join as they are destroyed.
}

int WorkerTeam::machineThreads() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

namespace {

std::atomic<int> g_lastRunThreads{1};

}  // namespace

int WorkerTeam::lastRunThreads() {
    return g_lastRunThreads.load(std::memory_order_relaxed);
}

void WorkerTeam::noteRunThreads(int threads) {
    g_lastRunThreads.store(threads < 1 ? 1 : threads, std::memory_order_relaxed);
}

void WorkerTeam::takePieces() {
    for (int k = next_.fetch_add(1, std::memory_order_relaxed); k < count_;
         k = next_.fetch_add(1, std::memory_order_relaxed)) {
        try {
            (*piece_)(k);
        } catch (...) {
            const std::lock_guard lock(failureMutex_);
            if (!failure_) failure_ = std::current_exception();
        }
    }
}

void WorkerTeam::work(std::stop_token stop) {
    std::uint32_t seen = 0;
    for (;;) {
        awaitChange(generation_, seen);
        seen = generation_.load(std::memory_order_acquire);
        if (stop.stop_requested()) return;
        takePieces();
        if (busy_.fetch_sub(1, std::memory_order_acq_rel) == 1) busy_.notify_one();
    }
}

void WorkerTeam::run(int count, const std::function<void(int)>& piece) {
    if (count <= 0) return;
    if (workers_.empty() || count == 1) {
        for (int k = 0; k < count; ++k) piece(k);
        return;
    }
    piece_ = &piece;
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    failure_ = nullptr;
    busy_.store(static_cast<int>(workers_.size()), std::memory_order_relaxed);
    // The release publishes the job; every worker takes part, if only to find it done.
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    takePieces();
    for (int left = busy_.load(std::memory_order_acquire); left != 0;
         left = busy_.load(std::memory_order_acquire))
        awaitChange(busy_, left);
    piece_ = nullptr;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace quill
