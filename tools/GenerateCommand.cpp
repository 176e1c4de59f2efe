// generate: makes the raw source files of every level list (or of one) with the puzzle
// generator, on many threads. Candidate i of a list always comes from the same seed, and
// candidates are taken in index order, so the files do not depend on the thread count.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unordered_set>

#include "core/PuzzleGenerator.h"
#include "core/SudokuDefines.h"
#include "tools/Commands.h"
#include "tools/LevelLists.h"

namespace tools {

namespace {

constexpr int BATCH = 4096;

std::vector<PuzzleLevel> collectLevels(const PuzzleGenerator& gen, int difficulty, int count,
                                       std::uint64_t seed, int threads) {
    std::vector<PuzzleLevel> levels;
    std::unordered_set<std::string> seen;
    const auto limit =
        static_cast<std::uint64_t>(count) * PuzzleGenerator::MAX_CANDIDATES_PER_LEVEL;
    std::vector<PuzzleLevel> batch(BATCH);
    std::vector<char> fits(BATCH);
    for (std::uint64_t first = 0; static_cast<int>(levels.size()) < count && first < limit;
         first += BATCH) {
        std::atomic<int> next{0};
        auto work = [&] {
            for (int i = next++; i < BATCH; i = next++) {
                batch[i] = gen.makeCandidate(
                    difficulty,
                    PuzzleGenerator::getCandidateSeed(seed, gen.getMode(), difficulty,
                                                      first + static_cast<std::uint64_t>(i)));
                fits[i] = gen.isFitForList(batch[i], difficulty) ? 1 : 0;
            }
        };
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) {
            pool.emplace_back(work);
        }
        for (std::thread& t : pool) {
            t.join();
        }
        for (int i = 0; i < BATCH && static_cast<int>(levels.size()) < count; ++i) {
            if (fits[i] != 0 && seen.insert(gen.getCanonicalForm(batch[i].puzzle)).second) {
                levels.push_back(std::move(batch[i]));
            }
        }
    }
    std::stable_sort(levels.begin(), levels.end(), [&](const PuzzleLevel& a, const PuzzleLevel& b) {
        return gen.isEasierThan(a, b, difficulty);
    });
    return levels;
}

bool writeRawFiles(const std::string& root, const LevelList& list,
                   const std::vector<PuzzleLevel>& levels) {
    const int n = PuzzleGenerator(list.mode).getShape().getSide();
    const int source = list.mode == MODE_9X9 ? list.difficulty + 1 : list.difficulty;
    std::error_code ec;
    std::filesystem::create_directories(root + "/orig_data", ec);
    for (size_t first = 0, file = 0; first < levels.size(); first += RAW_LINES_PER_FILE, ++file) {
        char name[128];
        std::snprintf(name, sizeof(name), "/orig_data/sudoku_%dx%d_%d_%d.txt", n, n, source,
                      static_cast<int>(file));
        std::ofstream out(root + name, std::ios::binary | std::ios::trunc);
        const size_t last = std::min(levels.size(), first + RAW_LINES_PER_FILE);
        for (size_t i = first; i < last; ++i) {
            const PuzzleLevel& level = levels[i];
            if (list.mode == MODE_12X12) {
                out << level.puzzle << "\n";
                continue;
            }
            std::string pattern = level.puzzle;
            for (char& c : pattern) {
                c = c == '0' ? '0' : '1';
            }
            out << level.solution << "#" << pattern << "\n";
        }
        if (!out) {
            std::fprintf(stderr, "cannot write %s%s\n", root.c_str(), name);
            return false;
        }
    }
    return true;
}

}  // namespace

int runGenerate(const Args& argsIn) {
    Args args = argsIn;
    const std::string root = takeOption(args, "--root", ".");
    long long seed = 0;
    long long threads = 0;
    if (!parseInt(takeOption(args, "--seed", "20261222"), seed) ||
        !parseInt(takeOption(args, "--threads",
                             std::to_string(std::max(1u, std::thread::hardware_concurrency()))),
                  threads) ||
        threads < 1 || threads > 256) {
        std::fprintf(stderr, "generate: bad --seed or --threads\n");
        return 2;
    }
    long long onlyMode = -1;
    long long onlyDifficulty = -1;
    if (args.size() == 2) {
        if (!parseInt(args[0], onlyMode) || !parseInt(args[1], onlyDifficulty)) {
            std::fprintf(stderr, "generate: MODE and DIFFICULTY are numbers\n");
            return 2;
        }
    } else if (!args.empty()) {
        std::fprintf(stderr, "generate: [--root DIR] [--seed N] [--threads N] [MODE DIFFICULTY]\n");
        return 2;
    }
    bool any = false;
    for (const LevelList& list : getLevelLists()) {
        if (onlyMode >= 0 && (list.mode != onlyMode || list.difficulty != onlyDifficulty)) {
            continue;
        }
        any = true;
        const auto start = std::chrono::steady_clock::now();
        PuzzleGenerator gen(list.mode);
        const std::vector<PuzzleLevel> levels =
            collectLevels(gen, list.difficulty, list.count, static_cast<std::uint64_t>(seed),
                          static_cast<int>(threads));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "generate: mode %d difficulty %d: %d of %d levels in %.1f s\n",
                     list.mode, list.difficulty, static_cast<int>(levels.size()), list.count,
                     seconds);
        if (static_cast<int>(levels.size()) != list.count || !writeRawFiles(root, list, levels)) {
            return 1;
        }
    }
    if (!any) {
        std::fprintf(stderr, "generate: no level list for mode %lld difficulty %lld\n", onlyMode,
                     onlyDifficulty);
        return 2;
    }
    return 0;
}

}  // namespace tools
