// The solver, the solver screen's sliced search and the hint finder on arbitrary boards of
// every size. The first byte picks the size, each further byte one cell (0 to the side, so
// most boards are sparse). A search that does not settle within the node budget is a
// finding, as is any disagreement between the two searches.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/SolverSearch.h"
#include "core/SudokuShape.h"
#include "core/SudokuSolver.h"
#include "core/SudokuUtils.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Far above what any board of the shipped lists or the benchmarks' hardest boards needs.
constexpr int kNodeBudget = 2'000'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    if (size == 0) {
        return 0;
    }
    const int mode = data[0] % 4;
    const SudokuShape& shape = SudokuShape::forMode(mode);
    const auto cells = static_cast<size_t>(shape.getCellCount());
    std::string puzzle(cells, '0');
    for (size_t i = 0; i < cells && i + 1 < size; ++i) {
        puzzle[i] = SudokuUtils::convertSudokuNumToStr(data[i + 1] % (shape.getSide() + 1))[0];
    }

    const std::unique_ptr<SolverSearch> search = SolverSearch::create(puzzle, mode);
    if (!search) {
        fuzz::finding("no search for a board of the right length");
    }
    while (!search->isFinished()) {
        search->step(4096);
        if (search->getNodeCount() > kNodeBudget) {
            fuzz::finding("the sliced search ran over its node budget");
        }
    }
    for (const std::string& answer : search->getAnswers()) {
        if (!SudokuUtils::isRightSudokuAnswer(answer, shape.getSide(), shape.getGroupWidth(),
                                              shape.getGroupHeight())) {
            fuzz::finding("the sliced search gave a wrong answer");
        }
        for (size_t i = 0; i < cells; ++i) {
            if (puzzle[i] != '0' && puzzle[i] != answer[i]) {
                fuzz::finding("an answer changes a given");
            }
        }
    }

    // The full solver is run where the sliced search found few answers, so that it cannot
    // spend its time collecting eight answers of an empty board.
    if (search->getAnswers().size() < SolverSearch::MAX_ANSWERS) {
        const std::vector<std::string> answers = SudokuSolver::solveSudokuPuzzle(puzzle, mode);
        if (answers != search->getAnswers()) {
            fuzz::finding("the solver and the sliced search disagree");
        }
    }

    int cellIndex = -1;
    int number = 0;
    std::string rowText, lineText, groupText;
    const int kind = SudokuSolver::getSudokuPuzzleHints(puzzle, mode, cellIndex, number, rowText,
                                                        lineText, groupText);
    if (kind < -1 || kind > 3) {
        fuzz::finding("a hint of an unknown kind");
    }
    if (kind >= 0) {
        if (cellIndex < 0 || static_cast<size_t>(cellIndex) >= cells || puzzle[cellIndex] != '0' ||
            number < 1 || number > shape.getSide()) {
            fuzz::finding("a hint outside the board or on a filled cell");
        }
    }
    return 0;
}
