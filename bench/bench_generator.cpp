// libs: cw_core
// Puzzle generator and grader: puzzles graded and rated per second per board, canonical
// forms per second, candidates made per second per list band, the time to one puzzle that
// fits a list band (median and worst), and one full single-threaded regeneration of each of
// the ten level lists (the tool spreads the same work over cores).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/BenchSmoke.h"
#include "core/PuzzleGenerator.h"
#include "core/PuzzleGrader.h"
#include "core/SudokuDefines.h"

namespace {

struct ListSize {
    int mode;
    int difficulty;
    int count;
};

// The row number is the argument of `BM_MakeList`, so a row added or removed here also needs the
// range in that registration changed.
const ListSize LISTS[] = {
    {MODE_4X4, DIFFICULTY_EASY, 40},     {MODE_6X6, DIFFICULTY_EASY, 400},
    {MODE_6X6, DIFFICULTY_MEDIUM, 400},  {MODE_6X6, DIFFICULTY_HARD, 320},
    {MODE_6X6, DIFFICULTY_EVIL, 160},    {MODE_9X9, DIFFICULTY_EASY, 2000},
    {MODE_9X9, DIFFICULTY_MEDIUM, 2000}, {MODE_9X9, DIFFICULTY_HARD, 2000},
    {MODE_9X9, DIFFICULTY_EVIL, 2000},   {MODE_12X12, DIFFICULTY_EASY, 2000},
};

// Minimal puzzles (singles-minimal on 12x12) to grade.
std::vector<std::string> samplePuzzles(int mode) {
    const PuzzleGenerator gen(mode);
    // The difficulty handed to the generator depends on the board: medium on 12x12, hard on the
    // three smaller ones.
    const int difficulty = mode == MODE_12X12 ? DIFFICULTY_MEDIUM : DIFFICULTY_HARD;
    std::vector<std::string> puzzles;
    for (int i = 0; i < 64; ++i) {
        // The seeds are fixed, 77 to 140, so the benchmarks that share these samples ask for the
        // same 64 puzzles.
        puzzles.push_back(gen.makeCandidate(difficulty, 77 + i).puzzle);
    }
    return puzzles;
}

void BM_Grade(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    // The samples are made before the loop, so generating them does not count towards the grading
    // time.
    const std::vector<std::string> puzzles = samplePuzzles(mode);
    size_t i = 0;
    for (auto _ : state) {
        // The index wraps round the samples: iteration 64 takes puzzle 0 again. `DoNotOptimize`
        // keeps the compiler from dropping a result nobody uses.
        benchmark::DoNotOptimize(PuzzleGrader::grade(puzzles[i++ % puzzles.size()], mode));
    }
    // One iteration handles one puzzle, so the iteration count is also the item count, and the
    // library turns it into puzzles per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
// `DenseRange` includes both ends and steps by one, so this depends on the board modes having
// consecutive values.
BENCHMARK(BM_Grade)->DenseRange(MODE_4X4, MODE_12X12);

void BM_Rate(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const std::vector<std::string> puzzles = samplePuzzles(mode);
    // Rating is a method of a generator tied to one board, unlike the static grader, so the
    // generator is built once outside the timing.
    const PuzzleGenerator gen(mode);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gen.rate(puzzles[i++ % puzzles.size()]));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_Rate)->DenseRange(MODE_4X4, MODE_12X12);

void BM_CanonicalForm(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const std::vector<std::string> puzzles = samplePuzzles(mode);
    // The generator must be made for the same mode as the samples, since only the puzzle text is
    // passed to it below.
    const PuzzleGenerator gen(mode);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gen.getCanonicalForm(puzzles[i++ % puzzles.size()]));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_CanonicalForm)->DenseRange(MODE_4X4, MODE_12X12);

void BM_MakeCandidate(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const int difficulty = static_cast<int>(state.range(1));
    const int band = static_cast<int>(state.range(2));
    const PuzzleGenerator gen(mode);
    // The seed goes up by one per iteration, so the time is an average over different candidates
    // rather than one repeated. Each call of the function starts again from 1.
    std::uint64_t seed = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gen.makeCandidate(difficulty, band, seed++));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
// The arguments are mode, difficulty and band, in the order the function reads them.
BENCHMARK(BM_MakeCandidate)
    ->Args({MODE_4X4, DIFFICULTY_EASY, 0})
    ->Args({MODE_6X6, DIFFICULTY_EASY, 0})
    ->Args({MODE_6X6, DIFFICULTY_HARD, 0})
    ->Args({MODE_9X9, DIFFICULTY_EASY, 0})
    ->Args({MODE_9X9, DIFFICULTY_MEDIUM, 0})
    ->Args({MODE_9X9, DIFFICULTY_HARD, 0})
    ->Args({MODE_9X9, DIFFICULTY_EVIL, 1})
    ->Args({MODE_12X12, DIFFICULTY_EASY, 0})
    ->Args({MODE_12X12, DIFFICULTY_EASY, 1});

// A whole number from the environment, or `fallback` when unset or not a positive number.
int envCount(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const int value = text != nullptr ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}

// Puzzles that fit a band, one after another as a game asking for a fresh puzzle would make
// them: candidates from the band's seed stream until one fits. Counters: the mean, median and
// worst milliseconds per fitting puzzle, and candidates made per puzzle. CW_BENCH_PUZZLES
// puzzles (30) from the stream of CW_BENCH_SEED (1).
void BM_FittingPuzzle(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const int difficulty = static_cast<int>(state.range(1));
    const int band = static_cast<int>(state.range(2));
    const int puzzles = isBenchSmokeRun() ? 1 : envCount("CW_BENCH_PUZZLES", 30);
    const auto seed = static_cast<std::uint64_t>(envCount("CW_BENCH_SEED", 1));
    const PuzzleGenerator gen(mode);
    const int stream = PuzzleGenerator::getStream(difficulty, band);
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    std::uint64_t index = 0;
    for (auto _ : state) {
        for (int p = 0; p < puzzles; ++p) {
            const Clock::time_point start = Clock::now();
            while (true) {
                const PuzzleLevel level = gen.makeCandidate(
                    difficulty, band,
                    PuzzleGenerator::getCandidateSeed(seed, mode, stream, index++));
                if (gen.isFitForBand(level, difficulty, band)) {
                    break;
                }
            }
            times.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    double total = 0;
    for (double t : times) {
        total += t;
    }
    std::sort(times.begin(), times.end());
    state.counters["mean_ms"] = total / static_cast<double>(times.size());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["worst_ms"] = times.back();
    state.counters["candidates"] = static_cast<double>(index) / static_cast<double>(times.size());
}
BENCHMARK(BM_FittingPuzzle)
    ->Args({MODE_4X4, DIFFICULTY_EASY, 0})
    ->Args({MODE_6X6, DIFFICULTY_EASY, 0})
    ->Args({MODE_6X6, DIFFICULTY_MEDIUM, 0})
    ->Args({MODE_6X6, DIFFICULTY_HARD, 0})
    ->Args({MODE_6X6, DIFFICULTY_EVIL, 0})
    ->Args({MODE_9X9, DIFFICULTY_EASY, 0})
    ->Args({MODE_9X9, DIFFICULTY_MEDIUM, 0})
    ->Args({MODE_9X9, DIFFICULTY_HARD, 0})
    ->Args({MODE_9X9, DIFFICULTY_EVIL, 0})
    ->Args({MODE_9X9, DIFFICULTY_EVIL, 1})
    ->Args({MODE_9X9, DIFFICULTY_EVIL, 2})
    ->Args({MODE_12X12, DIFFICULTY_EASY, 0})
    ->Args({MODE_12X12, DIFFICULTY_EASY, 1})
    ->Args({MODE_12X12, DIFFICULTY_EASY, 2})
    ->Args({MODE_12X12, DIFFICULTY_EASY, 3})
    ->Args({MODE_12X12, DIFFICULTY_EASY, 4})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_CountSolutions9x9(benchmark::State& state) {
    const std::vector<std::string> puzzles = samplePuzzles(MODE_9X9);
    const PuzzleGenerator gen(MODE_9X9);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gen.countSolutions(puzzles[i++ % puzzles.size()], 2));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_CountSolutions9x9);

// One list in full, as the generate tool makes it but on one thread.
void BM_MakeList(benchmark::State& state) {
    // The index is not checked against the table, so the registered range must stay within its ten
    // rows.
    const ListSize& list = LISTS[state.range(0)];
    const PuzzleGenerator gen(list.mode);
    for (auto _ : state) {
        // A smoke run makes only two levels, enough to run the code path without the cost of a
        // full list.
        const int count = isBenchSmokeRun() ? 2 : list.count;
        benchmark::DoNotOptimize(gen.makeLevels(list.difficulty, count, 20261222));
    }
    state.SetLabel(std::to_string(list.mode) + "/" + std::to_string(list.difficulty) + " x" +
                   std::to_string(list.count));
}
// One iteration is forced, because a full list is too much work to repeat until the library finds
// the timing stable.
BENCHMARK(BM_MakeList)->DenseRange(0, 9)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
