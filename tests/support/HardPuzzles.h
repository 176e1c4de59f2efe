// The puzzles of tests/fixtures/hard_9x9.txt: one "GROUP NAME PUZZLE" a line, '#' comments,
// blanks as '.' (given back as '0').
#pragma once

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct HardPuzzle {
    std::string group;
    std::string name;
    std::string puzzle;
};

inline std::vector<HardPuzzle> readHardPuzzles() {
    std::vector<HardPuzzle> out;
    std::ifstream in(std::string(CW_SOURCE_DIR) + "/tests/fixtures/hard_9x9.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        HardPuzzle p;
        if (fields >> p.group >> p.name >> p.puzzle) {
            std::replace(p.puzzle.begin(), p.puzzle.end(), '.', '0');
            out.push_back(std::move(p));
        }
    }
    return out;
}
