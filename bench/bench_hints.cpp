// libs: cw_core
// The next hint step on the hardest positions there are: those where every technique up to
// the chains fails (the next step is an X-chain, an XY-chain, a forcing chain, or nothing),
// on 9x9 and on sparse 12x12 boards; and hint walks over a thousand hard 9x9 puzzles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/HintWalk.h"
#include "core/PuzzleGenerator.h"
#include "core/StepFinder.h"
#include "core/SudokuDefines.h"

namespace {

// Very hard 9x9 puzzles (17 to 22 givens) and sparse 12x12 ones.
const std::vector<std::string> HARD_9X9 = {
    "000000039000001005003050800008090006070002000100400000009080050020000600400700000",
    "850002400720000009004000000000107002305000900040000000000080070017000000000036040",
    "120300004350000100004000000005400200600070000000008090003100500000009070000060008",
};
const std::vector<std::string> SPARSE_12X12 = {
    "6B8000070020500040007A0B0000000A5009000C900007B00048000C05000000B020400C4001000000020070C0"
    "50040000003100005A20056090000000000010903000002B000860",
    "70050600030B6A3000500000000000085200000080901540000400A00970035B00000080C090040000000600"
    "000720A0000A00020050A00078000C0001094C0000000006A0004890",
    "08B000060210060C004090001000000000000C10300000700005900C0346000057000009802006000C003006C0"
    "040020000A050260B00B0000000000700910CB0504000800070A01",
};

// Generated 9x9 puzzles with one solution that the grader's techniques cannot finish.
std::vector<std::string> hardGenerated(int count) {
    const PuzzleGenerator gen(MODE_9X9);
    std::vector<std::string> out;
    for (std::uint64_t seed = 1; static_cast<int>(out.size()) < count; ++seed) {
        const PuzzleLevel level = gen.makeCandidate(DIFFICULTY_EVIL, seed);
        if (!PuzzleGrader::grade(level.puzzle, MODE_9X9).solved) {
            out.push_back(level.puzzle);
        }
    }
    return out;
}

// Every position met while walking the puzzles whose next step is a chain or none.
std::vector<StepFinder> hardestPositions(int mode) {
    std::vector<std::string> puzzles = mode == MODE_9X9 ? HARD_9X9 : SPARSE_12X12;
    if (mode == MODE_9X9) {
        const std::vector<std::string> more = hardGenerated(60);
        puzzles.insert(puzzles.end(), more.begin(), more.end());
    }
    std::vector<StepFinder> out;
    for (const std::string& puzzle : puzzles) {
        StepFinder finder(mode);
        finder.setBoard(puzzle);
        finder.setAssumeUnique(true);
        while (!finder.isFull()) {
            const std::optional<PuzzleFinding> step = finder.findNextStep();
            if (!step || step->technique >= PuzzleTechnique::X_CHAIN) {
                out.push_back(finder);
            }
            if (!step) {
                break;
            }
            finder.applyStep(*step);
        }
    }
    return out;
}

void BM_NextStepHardest(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const std::vector<StepFinder> positions = hardestPositions(mode);
    std::vector<double> ms(positions.size());
    for (auto _ : state) {
        for (size_t i = 0; i < positions.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(positions[i].findNextStep());
            ms[i] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.empty() ? 0 : ms.back();
}
BENCHMARK(BM_NextStepHardest)->Arg(MODE_9X9)->Arg(MODE_12X12)->Unit(benchmark::kMillisecond);

void BM_HintWalkHard9x9(benchmark::State& state) {
    static const std::vector<std::string> puzzles = hardGenerated(1000);
    int reveals = 0;
    for (auto _ : state) {
        reveals = 0;
        for (const std::string& puzzle : puzzles) {
            reveals += HintWalk::run(puzzle, "", MODE_9X9, false).reveals;
        }
    }
    state.counters["puzzles"] = static_cast<double>(puzzles.size());
    state.counters["reveals"] = reveals;
}
BENCHMARK(BM_HintWalkHard9x9)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
