// The ten level lists of the game and the small helpers the level subcommands share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/PuzzleTypes.h"

namespace tools {

struct LevelList {
    int mode;
    int difficulty;
    int count;
};

// Every list with levels, by board size (storage index), then easy to evil.
const std::vector<LevelList>& getLevelLists();

// Lines of one raw source file.
constexpr int RAW_LINES_PER_FILE = 500;

// Reads "--name value" from args (removing both); `fallback` when absent.
std::string takeOption(std::vector<std::string>& args, const std::string& name,
                       const std::string& fallback);

// Parses a whole decimal integer; false on anything else.
bool parseInt(const std::string& text, long long& value);

// One decoded level of a shipped list.
struct ShippedLevel {
    std::string serial;
    std::string puzzle;
    std::string answer;
    int fields = 0;
};

// Decodes the level files of one list from `folder` (sudoku_<n>x<n>_<d>_<k>.kqdat from
// k = 0 while the files exist); `files` receives how many were read.
std::vector<ShippedLevel> readShippedList(const std::string& folder, int mode, int difficulty,
                                          int& files);

// The folder of the shipped level files: $CELLWRIGHT_ASSETS/levels, else assets/levels.
std::string getDefaultLevelFolder();

}  // namespace tools
