// Loading and saving a 50 MB path file, each against its yardstick on the same bytes,
// interleaved: a load against a plain read of the file ("load_over_read", goal at most 10),
// a save (through the safe writer) against a plain write, fsync and rename of the same
// text to a fresh file ("save_over_write", goal at most 3). The code they replaced (the
// whole text read, then a string per number; the text built whole, then written) runs in
// the same loop ("old_load_ms", "old_save_ms"). Times are wall times, fsync included.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/Errors.h"
#include "base/FileIo.h"
#include "base/NumberText.h"
#include "geometry/Curve.h"
#include "support/PathFileReference.h"

namespace {

constexpr std::size_t kFileBytes = 50u << 20;

// A path file of about 50 MB of full-precision values, written once per run.
const std::string& bigPathFile() {
    static const std::string name = [] {
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("quill_curve_bench_" + std::to_string(::getpid()) + ".curve"))
                                     .string();
        quill::kCurve curve;
        std::size_t bytes = 0;
        for (int i = 0; bytes < kFileBytes; ++i) {
            const double x = 1.0 / (i + 3), y = -i * 0.0001234567891234;
            curve.AddPoint(x, y);
            bytes += quill::formatPathNumber(x, '.').size() + quill::formatPathNumber(y, '.').size() + 4;
        }
        curve.Spam(path, '.');
        return path;
    }();
    return name;
}

double wallSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double readSeconds(std::string& buffer) {
    const auto t0 = std::chrono::steady_clock::now();
    std::FILE* f = std::fopen(bigPathFile().c_str(), "rb");
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), f);
    std::fclose(f);
    benchmark::DoNotOptimize(got);
    return wallSince(t0);
}

double loadSeconds() {
    const auto t0 = std::chrono::steady_clock::now();
    quill::kCurve curve;
    curve.Load(bigPathFile(), '.');
    benchmark::DoNotOptimize(curve.GetLength());
    return wallSince(t0);
}

// The load as it was: the whole file read, then each line parsed from a string view.
double oldLoadSeconds() {
    const auto t0 = std::chrono::steady_clock::now();
    std::string bytes;
    int err = 0;
    quill::readRegularFile(bigPathFile(), bytes, err);
    const quill::reference::LoadResult result = quill::reference::loadText(bytes, '.');
    benchmark::DoNotOptimize(result.points.size());
    return wallSince(t0);
}

void BM_LoadAgainstRead(benchmark::State& state) {
    std::string buffer(kFileBytes + (1u << 20), '\0');
    readSeconds(buffer);  // the file in the page cache for both
    double read = 0, load = 0, old = 0;
    for (auto _ : state) {
        read += readSeconds(buffer);
        load += loadSeconds();
        old += oldLoadSeconds();
    }
    state.counters["read_ms"] = read * 1e3 / state.iterations();
    state.counters["load_ms"] = load * 1e3 / state.iterations();
    state.counters["old_load_ms"] = old * 1e3 / state.iterations();
    state.counters["load_over_read"] = load / read;
}
BENCHMARK(BM_LoadAgainstRead)->Unit(benchmark::kMillisecond)->Iterations(5);

// The yardstick: the same text written to a fresh temporary file, synced and renamed.
double writeSeconds(const std::string& text, const std::string& target) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::string temp = target + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    std::rename(temp.c_str(), target.c_str());
    return wallSince(t0);
}

double saveSeconds(const quill::kCurve& curve, const std::string& target) {
    const auto t0 = std::chrono::steady_clock::now();
    curve.Spam(target, '.');
    return wallSince(t0);
}

// The save as it was: the text built whole, a string per number, then the safe writer.
double oldSaveSeconds(const quill::kCurve& curve, const std::string& target) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::string text = quill::reference::spamText(curve.Points, '.');
    if (const int err = quill::writeFileAtomically(target, text))
        throw quill::FileError(quill::ioErrorText(target, err));
    return wallSince(t0);
}

void BM_SaveAgainstWrite(benchmark::State& state) {
    quill::kCurve curve;
    curve.Load(bigPathFile(), '.');
    std::ifstream in(bigPathFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    const std::string yard = bigPathFile() + ".yard";
    const std::string out = bigPathFile() + ".out";
    const std::string oldOut = bigPathFile() + ".old";
    double write = 0, save = 0, old = 0;
    for (auto _ : state) {
        // Every write makes a new file, as a save to a new name does.
        for (const std::string* name : {&yard, &out, &oldOut}) std::remove(name->c_str());
        write += writeSeconds(bytes, yard);
        save += saveSeconds(curve, out);
        old += oldSaveSeconds(curve, oldOut);
    }
    for (const std::string* name : {&yard, &out, &oldOut}) std::remove(name->c_str());
    state.counters["write_ms"] = write * 1e3 / state.iterations();
    state.counters["save_ms"] = save * 1e3 / state.iterations();
    state.counters["old_save_ms"] = old * 1e3 / state.iterations();
    state.counters["save_over_write"] = save / write;
}
BENCHMARK(BM_SaveAgainstWrite)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::remove(bigPathFile().c_str());
    return 0;
}
