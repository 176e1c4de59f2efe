// solve MODE and hint MODE: the solver and the hint finder over grid-only boards read from
// standard input, one a line.
#include <cstdio>
#include <iostream>
#include <string>

#include "core/BoardSize.h"
#include "core/SudokuSolver.h"
#include "tools/Commands.h"

namespace tools {
namespace {

// The `SUDOKU_MODE` when the arguments are exactly one size's storage index, else -1.
int parseMode(const Args& args) {
    for (const BoardSize& size : BoardSize::all()) {
        if (args.size() == 1 && args[0] == std::to_string(size.mode)) {
            return size.mode;
        }
    }
    return -1;
}

int solveUsage(const char* command) {
    std::string modes;
    for (const BoardSize* size : BoardSize::shown()) {
        modes += (modes.empty() ? "" : ", ") + std::to_string(size->mode) + " " + size->name;
    }
    std::fprintf(stderr,
                 "usage: cellwright-tools %s MODE < boards  (MODE %s; one grid-only board a "
                 "line)\n",
                 command, modes.c_str());
    return 2;
}

bool readLine(std::string& line) {
    if (!std::getline(std::cin, line)) {
        return false;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

}  // namespace

// Per line: the number of solutions, then each solution, space-separated, in the order found.
int runSolve(const Args& args) {
    const int mode = parseMode(args);
    if (mode < 0) {
        return solveUsage("solve");
    }
    std::string line;
    while (readLine(line)) {
        const std::vector<std::string> answers = SudokuSolver::solveSudokuPuzzle(line, mode);
        std::string out = std::to_string(answers.size());
        for (const std::string& answer : answers) {
            out += ' ';
            out += answer;
        }
        std::printf("%s\n", out.c_str());
    }
    return 0;
}

// Per line: "result cellIndex number|rowText|lineText|groupText" (-1 -1 -1||| when nothing).
int runHint(const Args& args) {
    const int mode = parseMode(args);
    if (mode < 0) {
        return solveUsage("hint");
    }
    std::string line;
    while (readLine(line)) {
        int cellIndex = -1;
        int number = -1;
        std::string rowText;
        std::string lineText;
        std::string groupText;
        const int result = SudokuSolver::getSudokuPuzzleHints(line, mode, cellIndex, number,
                                                              rowText, lineText, groupText);
        std::printf("%d %d %d|%s|%s|%s\n", result, cellIndex, number, rowText.c_str(),
                    lineText.c_str(), groupText.c_str());
    }
    return 0;
}

}  // namespace tools
