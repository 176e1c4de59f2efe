// libs: cw_data
// Also: a pasted game code of a million moves, refused without reading them.
// Start-up of the player data store with every level file present and a store full of
// progress: every list unlocked to its last level, every best time and statistic set.
// Each iteration opens the settings store and builds `GameData` from it, which reads all
// progress (level files are read when a list is first asked), then asks for the last 9x9
// evil level, which reads that list's ten files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/SudokuUtils.h"
#include "data/GameCode.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

namespace fs = std::filesystem;

// A record of a board with `cells` cells, shaped like the shipped ones.
std::string makeRecord(int serial, int cells) {
    // The grid and the answer are built side by side, one character per cell, so both end up
    // `cells` long. With serial 0 the answer starts 1, 8, 6 and the grid 1, 0, 0, which gives
    // "0#100...#186...".
    std::string grid, answer;
    for (int i = 0; i < cells; ++i) {
        answer += static_cast<char>('1' + (i * 7 + serial) % 9);
        // The answer digit has to be appended first, because a given is copied from
        // `answer.back()`. Every third cell is a given, and the serial shifts which ones.
        grid += (i + serial) % 3 == 0 ? answer.back() : '0';
    }
    return std::to_string(serial) + "#" + grid + "#" + answer;
}

// Both paths are set before the settings store is first requested, and the store is written and
// closed before any benchmark iteration, so every iteration opens it anew.
struct Fixture {
    fs::path root;

    Fixture() {
        root = fs::temp_directory_path() / ("cw_bench_gamedata_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "assets" / "levels");
        fs::create_directories(root / "data");
        cw::setLogQuiet(true);
        cw::FileUtils::getInstance()->setAssetRoot((root / "assets").string());
        cw::FileUtils::getInstance()->setWritablePath((root / "data").string());

        const int cells[4] = {16, 36, 81, 144};
        cw::UserDefault* store = cw::UserDefault::getInstance();
        store->setBoolForKey("isHaveSavedFile_sudoku", true);
        for (int m = 0; m < 4; ++m) {
            for (int d = 0; d < 4; ++d) {
                int count = GameData::getLevelCount(m, d);
                // Each file holds at most 200 levels. A count of 400 gives files 0 and 1, a count
                // of 320 leaves 120 levels in file 1, and a count of 0 writes no file.
                for (int file = 0; file * 200 < count; ++file) {
                    std::string text;
                    for (int i = file * 200; i < std::min(count, file * 200 + 200); ++i) {
                        // Each record is encoded on its own, then joined with '-', with no
                        // separator at either end of the file.
                        if (!text.empty()) {
                            text += '-';
                        }
                        text += SudokuUtils::encodeString(makeRecord(i, cells[m]));
                    }
                    char name[96];
                    std::snprintf(name, sizeof name, "levels/%s_%d.kqdat",
                                  GameData::getDataKey(m, d).c_str(), file);
                    // The temporary stream closes at the end of this statement, so the file is
                    // complete before anything reads it.
                    std::ofstream(root / "assets" / name, std::ios::binary) << text;
                }
                char key[96];
                std::snprintf(key, sizeof key, "djakfedakjflddkli_%d_%d", m, d);
                // The stored value is the zero-based index of the last level: 2000 levels give
                // 1999. An empty list stores 0, not -1.
                store->setIntegerForKey(key, std::max(count - 1, 0));
                const char* stats[] = {
                    "dajklfadlkadhfnabsetrecor_%d_%d",   "dagadaklgjalueigamejdcount_%d_%d",
                    "dlafjdklafwinkdfjkldacountj_%d_%d", "dadffjperfectjgjwincount_%d_%d",
                    "dakdhtotalkedgameihtime_%d_%d",     "totalhkpassyrtyleveleatime_%d_%d"};
                for (const char* format : stats) {
                    std::snprintf(key, sizeof key, format, m, d);
                    store->setIntegerForKey(key, 1000 + m * 10 + d);
                }
                for (int level = 0; level < count; ++level) {
                    std::snprintf(key, sizeof key, "dltjdhaiehdjziasklezkke_%d_%d_%d", m, d, level);
                    // Times run from 60 to 359 and are never zero, which the check in the
                    // benchmark relies on; level 1999 gets 60 + 199 = 259.
                    store->setIntegerForKey(key, 60 + level % 300);
                }
            }
        }
        store->flush();
        cw::UserDefault::destroyInstance();
    }

    ~Fixture() {
        GameData::releaseInstance();
        cw::UserDefault::destroyInstance();
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

void BM_GameDataStartUpFullProgress(benchmark::State& state) {
    // The library may call this function several times to choose an iteration count; the static
    // writes the files once, before the timed loop.
    static Fixture fixture;
    for (auto _ : state) {
        GameData* data = GameData::getInstance();
        benchmark::DoNotOptimize(data->getSudokuPuzzle(MODE_9X9, DIFFICULTY_EVIL, 1999));
        state.PauseTiming();
        if (data->getLevelIndex(MODE_12X12, DIFFICULTY_EASY) != 1999 ||
            data->getLevelTime(MODE_9X9, DIFFICULTY_HARD, 1999) == 0 ||
            data->getSudokuPuzzle(MODE_6X6, DIFFICULTY_EVIL, 159).empty()) {
            state.SkipWithError("progress or levels not read back");
        }
        // Both singletons go, the data before its store, so the next iteration starts from
        // nothing; the pause keeps this out of the result.
        GameData::releaseInstance();
        cw::UserDefault::destroyInstance();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameDataStartUpFullProgress)->Unit(benchmark::kMillisecond);

void BM_GameCodeOfAMillionMoves(benchmark::State& state) {
    std::string text = "9x9 " + std::string(81, '0') + " ";
    for (int i = 0; i < 1'000'000; ++i) {
        text += i == 0 ? "1.1" : ",1.1";
    }
    for (auto _ : state) {
        if (GameCode::parse(text)) {
            state.SkipWithError("a code longer than its board was read");
        }
    }
}
BENCHMARK(BM_GameCodeOfAMillionMoves)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
