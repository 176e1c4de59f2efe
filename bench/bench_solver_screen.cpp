// libs: cw_screens
// The solver screen's answer on the hardest sparse 12x12 boards found: the whole search
// (what the player waits for) and one frame's slice of it (what a frame pays while it runs).
// Also a random sample of sparse 12x12 boards, reporting the slowest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/PuzzleGenerator.h"
#include "core/SolverSearch.h"
#include "core/SudokuDefines.h"
#include "screens/SolverLayer.h"

namespace {

// Found by trying thousands of random subsets (40 to 50 givens) of random solved boards;
// the first three took the plain solver over 25 seconds to answer.
const char* const HARD_12X12[] = {
    "000006000000200B7000A6000C00080010B00B000000000076008000003000000000081B00040000B00C6300"
    "0500208000000A870000000060000B00003000000070000000080C04",
    "0C00000000060000000BA03909070000C00B0B3000006000780600000000120006000000200000500A100400"
    "3C20900000090000040005A009860000679000003008B0000000500A",
    "0040000000006001C00B009000004001C0000A03000C5060C0905B00000000050000100000800009307A0000"
    "80600C0000C000026108000C00000000120003080A05090006050034",
    "0003A00100000800007030000000000800000000000000500000000700B030000CB02008C500760090000030"
    "000C0000000003000240000000030501400B2A060300000A07900000",
    "00500030700000010C000B0800000000052000000000A0C0A600030C00700000009000006A90000B00870080"
    "000002A9000C00050000070000000010C90000000005000A00870432",
    "00000408000007000B0000600800C000007000000000C020527C4300B00004608C0170000005000000B7B010"
    "200000008007B500000030080000000000000000000340C000000000",
};

void BM_SolverScreenWholeAnswer(benchmark::State& state) {
    const std::string puzzle = HARD_12X12[state.range(0)];
    int64_t nodes = 0;
    double seconds = 0.;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<SolverSearch> search = SolverSearch::create(puzzle, MODE_12X12);
        search->finish();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        nodes = search->getNodeCount();
        benchmark::DoNotOptimize(search->getAnswers().size());
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    // Frames the screen spreads it over, at its share of each frame.
    state.counters["frames"] =
        nodes <= SolverLayer::FIRST_SLICE_NODES
            ? 0.
            : std::ceil(seconds / static_cast<double>(SolverLayer::FRAME_SEARCH_SECONDS));
}
BENCHMARK(BM_SolverScreenWholeAnswer)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// One slice of the slowest board (a frame runs slices until its time share is used): the
// search is taken as far as the first slice, then one slice is timed.
void BM_SolverScreenFrameSlice(benchmark::State& state) {
    const std::string puzzle = HARD_12X12[5];
    std::unique_ptr<SolverSearch> search = SolverSearch::create(puzzle, MODE_12X12);
    search->step(SolverLayer::FIRST_SLICE_NODES);
    for (auto _ : state) {
        if (search->step(SolverLayer::FRAME_SLICE_NODES)) {
            state.PauseTiming();
            search = SolverSearch::create(puzzle, MODE_12X12);
            search->step(SolverLayer::FIRST_SLICE_NODES);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SolverScreenFrameSlice)->Unit(benchmark::kMicrosecond);

// Random sparse boards: subsets of random solved boards, half with one given changed (most
// of those have no answer). Reports the slowest whole answer of the sample.
void BM_SolverScreenRandomSparse(benchmark::State& state) {
    PuzzleGenerator generator(MODE_12X12);
    std::mt19937_64 rng(11);
    std::vector<std::string> puzzles;
    for (int i = 0; i < 200; ++i) {
        const std::string solution = generator.makeSolution(rng);
        std::string puzzle(144, '0');
        const int givens = 10 + static_cast<int>(rng() % 50);
        for (int j = 0; j < givens; ++j) {
            const size_t cell = rng() % 144;
            puzzle[cell] = solution[cell];
        }
        if (i % 2 == 1) {
            const size_t cell = rng() % 144;
            puzzle[cell] = "123456789ABC"[rng() % 12];
        }
        puzzles.push_back(puzzle);
    }
    double slowest = 0.;
    for (auto _ : state) {
        for (const std::string& puzzle : puzzles) {
            const auto start = std::chrono::steady_clock::now();
            std::unique_ptr<SolverSearch> search = SolverSearch::create(puzzle, MODE_12X12);
            search->finish();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            slowest = std::max(slowest, ms);
        }
    }
    state.counters["boards"] = static_cast<double>(puzzles.size());
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_SolverScreenRandomSparse)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
