// Today's code against the faster paths, each pair interleaved in one process, with the
// ratio the goal names:
// - deposit: the heavy run's deposits (3000 x 3000, 200 steps, grain 200, limit 10)
//   replayed on a white store, the plain loop against the jump ("plain_over_jump");
// - trig: a 600 x 600 run of 200 steps, grain 200, limit 1, the reference run (every sine
//   and cosine afresh, every pass walked) against the run with tables ("reference_over_fast");
// - heavy: the heavy run itself, reference against fast;
// - store: making a 3000 x 3000 store white and showing it, the old way (a zeroed vector,
//   then a fill, then a conversion of every cell) against today's ("old_over_new").
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>
#include <vector>

#include "BenchRun.h"
#include "base/WorkerTeam.h"
#include "engine/Canvas.h"
#include "engine/Deposit.h"
#include "engine/DrawRun.h"
#include "engine/PixelConversion.h"
#include "output/Svg.h"
#include "support/RunReference.h"

namespace {

using quill::Canvas;
using quill::bench::canvasOf;
using quill::bench::firstStartParameters;

// The machine is shared: every figure is this thread's CPU time (page faults included),
// which other processes do not inflate.
struct Clock {
    using time_point = double;
    static double now() { return quill::bench::threadCpuSeconds(); }
};

double since(double t0) {
    return Clock::now() - t0;
}

// What a deposit was given, kept to replay it.
struct DepositCall {
    quill::ColourState colour;
    int i, j, p;
    double x, y, limit;
    std::array<double, 3> weight;
};

double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

using Runner = void (*)(Canvas&, const quill::DrawParameters&, const quill::FrameValues&, quill::RunState&,
                        quill::RunHooks&, const quill::RunOptions&);

// One run on a white picture, timed by `now` (this thread's CPU clock, or the wall clock
// where threads work together); the picture is white before the clock starts.
double timedRun(Canvas& canvas, const quill::DrawParameters& p, const quill::RunOptions& options,
                double (*now)(), Runner run = quill::runDraw) {
    canvas.store.fill(255);
    canvas.store.writePendingFill();
    canvas.drawArrayOnImage();
    quill::kSVG svg(p.n, static_cast<int>(3 * p.grainStart));
    quill::bench::BenchHooks hooks(canvas, &svg, false);
    quill::RunState state;
    state.running = true;
    const double t0 = now();
    run(canvas, p, quill::FrameValues{}, state, hooks, options);
    return now() - t0;
}

double runSeconds(int side, const quill::DrawParameters& p, bool reference) {
    return timedRun(canvasOf(side), p, quill::RunOptions{reference}, Clock::now);
}

// Reference and fast runs alternately; the ratio of their totals.
void interleavedRuns(benchmark::State& state, int side, const quill::DrawParameters& p, int rounds) {
    double reference = 0, fast = 0;
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            reference += runSeconds(side, p, true);
            fast += runSeconds(side, p, false);
        }
    }
    state.counters["reference_s"] = reference / (rounds * state.iterations());
    state.counters["fast_s"] = fast / (rounds * state.iterations());
    state.counters["reference_over_fast"] = reference / fast;
}

void BM_TrigRun600(benchmark::State& state) {
    interleavedRuns(state, 600, firstStartParameters(200, 200, 1), 3);
}
BENCHMARK(BM_TrigRun600)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HeavyRun3000(benchmark::State& state) {
    interleavedRuns(state, 3000, firstStartParameters(200, 200, 10), 1);
}
BENCHMARK(BM_HeavyRun3000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The heavy run against the kept run (support/RunReference.h: the run without the white-cell
// shortcut, the prefetch and the paired sine), alternately: on one thread in this thread's
// CPU time ("new_over_kept", goal <= 0.55), and on two threads in wall time, with each
// run's own two-thread speed-up ("new_one_over_two", goal >= 1.8; "kept_one_over_two").
void BM_HeavyRunAgainstKept3000(benchmark::State& state) {
    const quill::DrawParameters p = firstStartParameters(200, 200, 10);
    Canvas& canvas = canvasOf(3000);
    quill::RunOptions two;
    two.threads = 2;
    double kept = 0, now = 0, keptOneWall = 0, nowOneWall = 0, keptTwo = 0, nowTwo = 0;
    double keptBest = 1e9, nowBest = 1e9;
    bool keptFirst = true;  // the order alternates, so neither always follows the other
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const bool isKept = (k == 0) == keptFirst;
            const Runner run = isKept ? quill::reference::runDraw : quill::runDraw;
            const double cpu = timedRun(canvas, p, {}, Clock::now, run);
            (isKept ? kept : now) += cpu;
            double& best = isKept ? keptBest : nowBest;
            best = std::min(best, cpu);
            (isKept ? keptOneWall : nowOneWall) += timedRun(canvas, p, {}, wallSeconds, run);
            (isKept ? keptTwo : nowTwo) += timedRun(canvas, p, two, wallSeconds, run);
        }
        keptFirst = !keptFirst;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["kept_s"] = kept / runs;
    state.counters["new_s"] = now / runs;
    state.counters["new_over_kept"] = now / kept;
    // The fastest of each, the runs least disturbed by the rest of a shared machine.
    state.counters["best_new_over_kept"] = nowBest / keptBest;
    state.counters["kept_two_s"] = keptTwo / runs;
    state.counters["new_two_s"] = nowTwo / runs;
    state.counters["kept_one_over_two"] = keptOneWall / keptTwo;
    state.counters["new_one_over_two"] = nowOneWall / nowTwo;
}
BENCHMARK(BM_HeavyRunAgainstKept3000)->Unit(benchmark::kMillisecond)->Iterations(6);

// The heavy run on one thread and on several, alternately, in wall time (the threads' CPU
// adds up, so only the wall clock shows them): "one_over_two" is the goal's ratio, and
// "one_over_all" uses every core the machine has. Other load on the machine shows here.
double threadedRunSeconds(const quill::DrawParameters& p, int threads) {
    quill::RunOptions options;
    options.threads = threads;
    return timedRun(canvasOf(3000), p, options, wallSeconds);
}

// The machine's own yardstick: two one-thread runs at once, each on its own picture, against
// one alone. On cores that share their resources (the two virtual cores of a shared host, a
// core's two hyperthreads) this shows how much two busy threads can do together at best:
// "pair_speedup" is 2 for two whole cores.
double pairSeconds(const quill::DrawParameters& p) {
    static Canvas second;
    if (second.width() != 3000) second.setDimensions(3000, 3000);
    double secondSeconds = 0;
    std::thread other([&] { secondSeconds = timedRun(second, p, {}, wallSeconds); });
    const double firstSeconds = timedRun(canvasOf(3000), p, {}, wallSeconds);
    other.join();
    return std::max(firstSeconds, secondSeconds);
}

// One thread held to one core; the cores of a virtual machine need not be equally fast.
double pinnedRunSeconds(const quill::DrawParameters& p, int core) {
    cpu_set_t before, only;
    pthread_getaffinity_np(pthread_self(), sizeof before, &before);
    CPU_ZERO(&only);
    CPU_SET(core, &only);
    if (pthread_setaffinity_np(pthread_self(), sizeof only, &only) != 0) return -1;
    const double seconds = threadedRunSeconds(p, 1);
    pthread_setaffinity_np(pthread_self(), sizeof before, &before);
    return seconds;
}

void BM_HeavyRunThreads3000(benchmark::State& state) {
    const quill::DrawParameters p = firstStartParameters(200, 200, 10);
    const int all = quill::WorkerTeam::machineThreads();
    double one = 0, two = 0, every = 0, pair = 0;
    std::vector<double> onCore(static_cast<std::size_t>(std::min(all, 2)), 0.0);
    for (auto _ : state) {
        one += threadedRunSeconds(p, 1);
        two += threadedRunSeconds(p, 2);
        pair += pairSeconds(p);
        for (std::size_t c = 0; c < onCore.size(); ++c) onCore[c] += pinnedRunSeconds(p, static_cast<int>(c));
        if (all > 2) every += threadedRunSeconds(p, all);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["one_thread_s"] = one / runs;
    state.counters["two_threads_s"] = two / runs;
    state.counters["one_over_two"] = one / two;
    state.counters["pair_speedup"] = 2 * one / pair;
    // Against the faster of the first two cores alone: the strictest form of the ratio.
    if (onCore.size() == 2 && onCore[0] > 0 && onCore[1] > 0) {
        state.counters["core0_s"] = onCore[0] / runs;
        state.counters["core1_s"] = onCore[1] / runs;
        state.counters["fastest_core_over_two"] = std::min(onCore[0], onCore[1]) / two;
    }
    state.counters["cores"] = all;
    if (all > 2) state.counters["one_over_all"] = one / every;
}
BENCHMARK(BM_HeavyRunThreads3000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The heavy run's deposit calls, in order: every vertex the run records, with the colour
// state of its step as the run computes it.
std::vector<DepositCall> heavyDeposits() {
    const quill::DrawParameters p = firstStartParameters(200, 200, 10);
    struct Log : quill::VertexRecorder {
        std::vector<DepositCall> calls;
        void recordVertex(int polygon, int vertex, double x, double y, std::uint32_t) override {
            calls.push_back({{}, polygon, vertex, 0, x, y, 0, {}});
        }
    } log;
    Canvas& canvas = canvasOf(3000);
    canvas.store.fill(255);
    quill::bench::BenchHooks hooks(canvas, &log, false);
    quill::RunState state;
    state.running = true;
    quill::runDraw(canvas, p, quill::FrameValues{}, state, hooks);
    // Every value ramps as the run's do: start + (i + 1) deltas, rounded per step.
    struct Ramp {
        double v, d;
        double next() { return v = static_cast<double>(static_cast<long double>(v) + d); }
    };
    const auto ramp = [&](double a, double b) {
        return Ramp{a, static_cast<double>((static_cast<long double>(b) - a) / p.n)};
    };
    Ramp colour[3] = {ramp(p.colourStart[0], p.colourEnd[0]), ramp(p.colourStart[1], p.colourEnd[1]),
                      ramp(p.colourStart[2], p.colourEnd[2])};
    Ramp amount = ramp(p.amountStart, p.amountEnd), limit = ramp(p.limitStart, p.limitEnd);
    std::vector<quill::ColourState> steps(static_cast<std::size_t>(p.n));
    std::vector<double> limits(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        for (int k = 0; k < 3; ++k) steps[i].colour[k] = colour[k].next();
        steps[i].amount = amount.next();
        steps[i].alternate = true;
        limits[i] = limit.next();
    }
    for (DepositCall& c : log.calls) {
        c.colour = steps[static_cast<std::size_t>(c.i)];
        c.limit = limits[static_cast<std::size_t>(c.i)];
        c.p = static_cast<int>(3 * p.grainStart);
        c.weight = quill::channelWeights(c.colour, c.i, p.n, c.j, c.p);
    }
    return log.calls;
}

// The deposits alone: the channel weights are the colouring's, worked out beforehand.
double replaySeconds(const std::vector<DepositCall>& calls, bool plain) {
    Canvas& canvas = canvasOf(3000);
    canvas.store.fill(255);
    const auto t0 = Clock::now();
    for (const DepositCall& c : calls) {
        quill::ColourState s = c.colour;
        s.plainDeposit = plain;
        benchmark::DoNotOptimize(quill::depositWeighted(canvas, s, c.weight, c.x, c.y, c.limit));
    }
    return since(t0);
}

void BM_HeavyDeposits3000(benchmark::State& state) {
    const std::vector<DepositCall> calls = heavyDeposits();
    double plain = 0, jump = 0;
    for (auto _ : state) {
        plain += replaySeconds(calls, true);
        jump += replaySeconds(calls, false);
    }
    state.counters["deposits"] = static_cast<double>(calls.size());
    state.counters["plain_s"] = plain / state.iterations();
    state.counters["jump_s"] = jump / state.iterations();
    state.counters["plain_over_jump"] = plain / jump;
}
BENCHMARK(BM_HeavyDeposits3000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The old start: a zeroed vector per plane, filled white, and every cell converted.
double oldStoreSeconds(int side) {
    const auto t0 = Clock::now();
    const std::size_t cells = static_cast<std::size_t>(side) * side;
    std::vector<double> planes[3];
    for (auto& p : planes) p.assign(cells, 0.0);
    for (auto& p : planes) std::fill(p.begin(), p.end(), 255.0);
    std::vector<std::uint8_t> bitmap(cells * 3);
    for (int y = 0; y < side; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * side;
        quill::convertPixels(planes[0].data() + at, planes[1].data() + at, planes[2].data() + at,
                             bitmap.data() + at * 3, side);
    }
    benchmark::DoNotOptimize(bitmap.data());
    return since(t0);
}

double newStoreSeconds(int side) {
    const auto t0 = Clock::now();
    Canvas canvas;
    canvas.setDimensions(side, side);
    canvas.store.fill(255);
    benchmark::DoNotOptimize(canvas.drawArrayOnImage());
    return since(t0);
}

void BM_WhiteStore3000(benchmark::State& state) {
    double before = 0, now = 0;
    for (auto _ : state) {
        before += oldStoreSeconds(3000);
        now += newStoreSeconds(3000);
    }
    state.counters["old_s"] = before / state.iterations();
    state.counters["new_s"] = now / state.iterations();
    state.counters["old_over_new"] = before / now;
}
BENCHMARK(BM_WhiteStore3000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
