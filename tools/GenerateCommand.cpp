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

#include "core/BoardSize.h"
#include "core/PuzzleGenerator.h"
#include "core/SudokuDefines.h"
#include "tools/Commands.h"
#include "tools/LevelLists.h"

namespace tools {

namespace {

// Candidates made before any is taken. The surplus of a band's last batch is dropped.
constexpr int BATCH = 4096;

// Band by band: candidates in batches on `threads` threads, taken in index order.
std::vector<PuzzleLevel> collectLevels(const PuzzleGenerator& gen, int difficulty, int count,
                                       std::uint64_t seed, int threads,
                                       std::unordered_set<std::string>& seen) {
    std::vector<PuzzleLevel> levels;
    std::vector<PuzzleLevel> batch(BATCH);
    // char rather than bool: vector<bool> packs its elements into shared words, and threads
    // writing neighbouring ones would race.
    std::vector<char> fits(BATCH);
    std::vector<std::string> forms(BATCH);
    for (int band = 0; band < gen.getBandCount(difficulty); ++band) {
        // The difference of neighbouring band starts: starts of 0, 30 and 100 would ask for 30 and
        // then 70 levels.
        const int want = gen.getBandStart(difficulty, band + 1, count) -
                         gen.getBandStart(difficulty, band, count);
        // Ends the search in a band that cannot be filled; the list then comes out short and
        // runGenerate fails. A batch begun below the limit is finished, so the real cap is rounded
        // up to a multiple of BATCH. The cast comes first to multiply in 64 bits.
        const auto limit =
            static_cast<std::uint64_t>(want) * PuzzleGenerator::MAX_CANDIDATES_PER_LEVEL;
        // Where this band begins in levels; both have() and the sort below count from here.
        const size_t start = levels.size();
        const int stream = PuzzleGenerator::getStream(difficulty, band);
        auto have = [&] { return static_cast<int>(levels.size() - start); };
        for (std::uint64_t first = 0; have() < want && first < limit; first += BATCH) {
            // Hands each index to exactly one thread, so the workers write to different elements
            // and need no lock. A worker stops at its first index of BATCH or more. They all share
            // gen, so the generator methods called here must stay callable from several threads at
            // once.
            std::atomic<int> next{0};
            auto work = [&] {
                for (int i = next++; i < BATCH; i = next++) {
                    batch[i] = gen.makeCandidate(
                        difficulty, band,
                        PuzzleGenerator::getCandidateSeed(seed, gen.getMode(), stream,
                                                          first + static_cast<std::uint64_t>(i)));
                    fits[i] = gen.isFitForBand(batch[i], difficulty, band) ? 1 : 0;
                    // Worked out in the workers, and just for candidates that fit, to keep the
                    // single-threaded pass below short.
                    forms[i] = fits[i] != 0 ? gen.getCanonicalForm(batch[i].puzzle) : "";
                }
            };
            std::vector<std::thread> pool;
            for (int t = 0; t < threads; ++t) {
                pool.emplace_back(work);
            }
            // All workers must be done before the results are read and before next, which they
            // hold by reference, goes away.
            for (std::thread& t : pool) {
                t.join();
            }
            // Index order decides which of two equal puzzles is kept: the one with the lower
            // index. The count is tested before the insert, so a candidate that is no longer
            // wanted does not enter seen and block a later band or list.
            for (int i = 0; i < BATCH && have() < want; ++i) {
                if (fits[i] != 0 && seen.insert(forms[i]).second) {
                    levels.push_back(std::move(batch[i]));
                }
            }
        }
        // Sorts this band alone, so the bands keep their order. Being stable, it leaves equally
        // hard levels in candidate order, which keeps the files reproducible.
        std::stable_sort(levels.begin() + static_cast<long>(start), levels.end(),
                         [&](const PuzzleLevel& a, const PuzzleLevel& b) {
                             return gen.isEasierThan(a, b, difficulty);
                         });
    }
    return levels;
}

// Starts with a slash, to be appended to the root as it is. Side 9, difficulty 1, a base of 2 and
// file 0 would give /orig_data/sudoku_9x9_3_0.txt. The mode must have a BoardSize, as the result
// of find is used unchecked.
std::string rawFileName(const LevelList& list, int file) {
    const int n = PuzzleGenerator(list.mode).getShape().getSide();
    const int source = list.difficulty + BoardSize::find(list.mode)->rawDifficultyBase;
    char name[128];
    std::snprintf(name, sizeof(name), "/orig_data/sudoku_%dx%d_%d_%d.txt", n, n, source, file);
    return name;
}

// The canonical forms of a list already written to orig_data/, so that a list made alone
// repeats none of the lists made before it for the same board.
void addWrittenForms(const std::string& root, const LevelList& list, const PuzzleGenerator& gen,
                     std::unordered_set<std::string>& seen) {
    // Files are numbered from 0 without gaps, so the first one that does not open ends the list.
    for (int file = 0;; ++file) {
        std::ifstream in(root + rawFileName(list, file), std::ios::binary);
        if (!in) {
            return;
        }
        std::string line;
        while (std::getline(in, line)) {
            std::string puzzle = line;
            // A line is either the puzzle itself or solution#pattern, where a 0 in the pattern
            // hides the digit: 5342#1001 becomes 5002.
            const size_t hash = line.find('#');
            if (hash != std::string::npos) {
                puzzle = line.substr(0, hash);
                for (size_t c = 0; c < puzzle.size() && hash + 1 + c < line.size(); ++c) {
                    if (line[hash + 1 + c] == '0') {
                        puzzle[c] = '0';
                    }
                }
            }
            seen.insert(gen.getCanonicalForm(puzzle));
        }
    }
}

bool writeRawFiles(const std::string& root, const LevelList& list,
                   const std::vector<PuzzleLevel>& levels) {
    // With an error code the call does not throw; a folder that could not be made shows when the
    // file in it fails to open.
    std::error_code ec;
    std::filesystem::create_directories(root + "/orig_data", ec);
    for (size_t first = 0, file = 0; first < levels.size(); first += RAW_LINES_PER_FILE, ++file) {
        const std::string name = rawFileName(list, static_cast<int>(file));
        std::ofstream out(root + name, std::ios::binary | std::ios::trunc);
        const size_t last = std::min(levels.size(), first + RAW_LINES_PER_FILE);
        for (size_t i = first; i < last; ++i) {
            const PuzzleLevel& level = levels[i];
            if (BoardSize::find(list.mode)->rawPuzzleOnly) {
                out << level.puzzle << "\n";
                continue;
            }
            // The reverse of what addWrittenForms reads: the puzzle 5002 gives the pattern 1001,
            // written after the full solution.
            std::string pattern = level.puzzle;
            for (char& c : pattern) {
                c = c == '0' ? '0' : '1';
            }
            out << level.solution << "#" << pattern << "\n";
        }
        if (!out) {
            std::fprintf(stderr, "cannot write %s%s\n", root.c_str(), name.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int runGenerate(const Args& argsIn) {
    Args args = argsIn;
    // Options are taken out first, so that only MODE and DIFFICULTY can be left when the size of
    // args is tested. The default thread count is at least 1, because hardware_concurrency may
    // return 0.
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
    // No two levels of one board size are the same puzzle: forms are shared by its lists.
    std::vector<std::unordered_set<std::string>> seen(SUDOKU_MODE_COUNT);
    for (const LevelList& list : getLevelLists()) {
        PuzzleGenerator gen(list.mode);
        if (onlyMode >= 0 && (list.mode != onlyMode || list.difficulty != onlyDifficulty)) {
            // For difficulty 2 the files of difficulties 0 and 1 of that mode are read. This works
            // only if getLevelLists gives the easier lists first, as their forms must be in seen
            // before the wanted list is made.
            if (onlyMode == list.mode && list.difficulty < onlyDifficulty) {
                addWrittenForms(root, list, gen, seen[list.mode]);
            }
            continue;
        }
        any = true;
        const auto start = std::chrono::steady_clock::now();
        const std::vector<PuzzleLevel> levels =
            collectLevels(gen, list.difficulty, list.count, static_cast<std::uint64_t>(seed),
                          static_cast<int>(threads), seen[list.mode]);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "generate: mode %d difficulty %d: %d of %d levels in %.1f s\n",
                     list.mode, list.difficulty, static_cast<int>(levels.size()), list.count,
                     seconds);
        // A short list is not written at all and ends the run; files of the lists before it stay.
        if (static_cast<int>(levels.size()) != list.count || !writeRawFiles(root, list, levels)) {
            return 1;
        }
    }
    // No list matched the given pair, which counts as a bad argument.
    if (!any) {
        std::fprintf(stderr, "generate: no level list for mode %lld difficulty %lld\n", onlyMode,
                     onlyDifficulty);
        return 2;
    }
    return 0;
}

}  // namespace tools
