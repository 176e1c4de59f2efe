// libs: cw_data
// One puzzle printed as the pause panel prints it: a 9x9 (and a 12x12) board on a page and
// its answer page, drawn in the shipped font, into memory and into a new file of a folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/PuzzleSheet.h"

namespace {

namespace fs = std::filesystem;

std::string fontPath() {
    const char* assets = std::getenv("CELLWRIGHT_ASSETS");
    return std::string(assets != nullptr ? assets : CW_SOURCE_DIR "/assets") +
           "/fonts/font_latin.ttf";
}

// A full page of numbers: a third of the cells given, every answer cell filled.
PuzzleSheet onePuzzle(int mode) {
    static const char kDigits[] = "123456789ABC";
    const int n = mode == 3 ? 12 : 9;
    std::string grid;
    std::string answer;
    for (int i = 0; i < n * n; ++i) {
        answer += kDigits[(i * 7 + i / n) % n];
        grid += i % 3 == 0 ? answer.back() : '0';
    }
    PuzzleSheet sheet(PuzzleSheet::Paper::A4, 1);
    sheet.add({PuzzleSheet::levelName([](const std::string&) { return std::string(); }, mode, 0, 1),
               mode, grid, answer});
    return sheet;
}

void renderToMemory(benchmark::State& state) {
    const PuzzleSheet sheet = onePuzzle(static_cast<int>(state.range(0)));
    const std::string font = fontPath();
    std::vector<unsigned char> pdf;
    std::string error;
    for (auto _ : state) {
        if (!sheet.render(font, pdf, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["bytes"] = static_cast<double>(pdf.size());
}
BENCHMARK(renderToMemory)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void writeNewFile(benchmark::State& state) {
    const fs::path folder =
        fs::temp_directory_path() / ("cw_bench_puzzle_sheet_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const PuzzleSheet sheet = onePuzzle(2);
    const std::string font = fontPath();
    std::string error;
    for (auto _ : state) {
        const std::string path = sheet.writeNew(folder.string(), "9x9 Easy 1", font, error);
        if (path.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        fs::remove(path);
        state.ResumeTiming();
    }
    fs::remove_all(folder);
}
BENCHMARK(writeNewFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
