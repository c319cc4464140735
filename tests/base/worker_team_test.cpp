// The worker team: every piece runs exactly once per job, job after job, and a failure in
// a piece comes back to the caller once the others are done.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "base/WorkerTeam.h"

namespace quill {
namespace {

TEST(WorkerTeam, EveryPieceRunsOncePerJob) {
    for (const int threads : {1, 2, 4}) {
        WorkerTeam team(threads);
        EXPECT_EQ(team.size(), threads < 1 ? 1 : threads);
        for (const int count : {0, 1, 3, 64, 1000}) {
            for (int job = 0; job < 20; ++job) {
                std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
                team.run(count, [&](int k) { runs[static_cast<std::size_t>(k)].fetch_add(1); });
                for (int k = 0; k < count; ++k)
                    ASSERT_EQ(runs[static_cast<std::size_t>(k)].load(), 1)
                        << threads << " threads, piece " << k;
            }
        }
    }
}

// What a piece wrote is seen by the caller after run() without further locking.
TEST(WorkerTeam, ResultsAreVisibleAfterTheJob) {
    WorkerTeam team(3);
    std::vector<long> sums(8, 0);
    long expected = 0;
    for (int job = 0; job < 200; ++job) {
        team.run(8, [&](int k) { sums[static_cast<std::size_t>(k)] += k + job; });
        for (int k = 0; k < 8; ++k) expected += k + job;
        long total = 0;
        for (long v : sums) total += v;
        ASSERT_EQ(total, expected);
    }
}

TEST(WorkerTeam, AFailureReachesTheCallerAndTheTeamGoesOn) {
    WorkerTeam team(2);
    std::atomic<int> done{0};
    EXPECT_THROW(team.run(16,
                          [&](int k) {
                              if (k == 5) throw std::runtime_error("piece 5");
                              done.fetch_add(1);
                          }),
                 std::runtime_error);
    EXPECT_EQ(done.load(), 15);
    done = 0;
    team.run(16, [&](int) { done.fetch_add(1); });
    EXPECT_EQ(done.load(), 16);
}

}  // namespace
}  // namespace quill
