/*
 * Follows hints from a given position to its end and keeps count of what they did. run() checks
 * sizes and givens, solves the givens for the one answer, erases wrong entries, and then lets a
 * StepFinder find and apply steps in a loop. The order matters, since the finder takes the board
 * once and must get it after the erasing. Failed checks return early with out.error set, while a
 * step that contradicts the answer ends the loop and leaves solved false.
 */
#include "core/HintWalk.h"

#include <algorithm>
#include <bit>

#include "core/EntryChecker.h"
#include "core/StepFinder.h"
#include "core/SudokuShape.h"
#include "core/SudokuSolver.h"
#include "core/SudokuUtils.h"
#include "core/TechniqueTable.h"

namespace {

// Hands back the converter's result as it is; the loop over puzzle and board tests it against
// 1..n.
int numberAt(const std::string& grid, int cell) {
    return SudokuUtils::convertSudokuCharToNum(grid[cell]);
}

}  // namespace

HintWalkResult HintWalk::run(const std::string& puzzle, const std::string& boardIn, int mode,
                             bool keepSteps, const HintWording* wording) {
    HintWalkResult out;
    const SudokuShape& shape = SudokuShape::forMode(mode);
    const int cells = shape.getCellCount();
    const int n = shape.getSide();
    if (cells == 0 || static_cast<int>(puzzle.size()) != cells) {
        out.error = "puzzle is not " + std::to_string(cells) + " cells";
        return out;
    }
    std::string board = boardIn.empty() ? puzzle : boardIn;
    if (static_cast<int>(board.size()) != cells) {
        out.error = "board is not " + std::to_string(cells) + " cells";
        return out;
    }
    std::string givens = puzzle;
    // Cleans both strings in one pass. A number from 1 to n in the puzzle is a given, and the
    // board must hold the same character there; whatever else is out of range becomes '0'.
    for (int c = 0; c < cells; ++c) {
        const int g = numberAt(puzzle, c);
        if (g < 1 || g > n) {
            givens[c] = '0';
        } else if (board[c] != puzzle[c]) {
            out.error = "board changes a given";
            return out;
        }
        const int v = numberAt(board, c);
        if (v < 1 || v > n) {
            board[c] = '0';
        }
    }
    // Solves the givens and not the board, since a wrong entry on the board could change the
    // solution or leave none.
    const std::vector<std::string> answers = SudokuSolver::solveSudokuPuzzle(givens, mode);
    // With several solutions an entry could be right in one and wrong in another, so nothing could
    // be judged. The single answer is also what allows setAssumeUnique(true) below.
    if (answers.size() != 1) {
        out.error = answers.empty() ? "puzzle has no solution" : "puzzle has several solutions";
        return out;
    }
    const std::string& answer = answers[0];
    auto record = [&](HintWalkStep step) {
        // Steps are counted even when they are not kept.
        ++out.steps;
        if (keepSteps) {
            out.stepList.push_back(std::move(step));
        }
    };

    // Wrong numbers first, each erased by one step.
    while (const std::optional<EntryProblem> problem = EntryChecker::check(board, answer, mode)) {
        HintWalkStep step;
        step.technique = "wrong-entry";
        static const char* const reasons[] = {"", "clash", "chain", "search"};
        // The enumerator's numeric value is the index, so the order of this table has to match the
        // order of the reasons in EntryProblem.
        step.reason = reasons[static_cast<int>(problem->reason)];
        if (wording != nullptr && keepSteps) {
            step.text = {wording->mistake(*problem)};
        }
        step.erase = {problem->cell};
        step.cells = {problem->cell};
        if (problem->clashCell >= 0) {
            step.cells.push_back(problem->clashCell);
            step.units = {problem->clashUnit};
        }
        for (size_t i = 1; i < problem->chain.size(); ++i) {
            step.cells.push_back(problem->chain[i].first);
        }
        if (problem->emptyCell >= 0) {
            step.cells.push_back(problem->emptyCell);
        }
        if (problem->emptyUnit >= 0) {
            step.units.push_back(problem->emptyUnit);
        }
        // Emptying the cell lets the next check() look past this entry; the loop ends when no
        // problem is reported.
        board[problem->cell] = '0';
        ++out.wrongEntries;
        record(std::move(step));
    }

    StepFinder finder(mode);
    if (!finder.setBoard(board)) {
        out.error = "board does not load";
        return out;
    }
    finder.setAssumeUnique(true);
    auto isTrue = [&](int cell, int number) { return numberAt(answer, cell) == number; };
    // Every step places a number or takes a candidate away, so this bounds the walk.
    for (int guard = cells * (n + 1); guard > 0 && !finder.isFull() && out.untrue == 0; --guard) {
        // On side 9 the guard starts at 81 * 10 = 810, room for 81 placements and 81 * 9
        // candidates.
        const std::optional<PuzzleFinding> found = finder.findNextStep();
        HintWalkStep step;
        if (!found) {
            // No logic left: reveal the open cell with the fewest candidates.
            const PuzzleGrader& b = finder.getBoard();
            // The loop condition has ruled out a full board, so an open cell exists. The strict <
            // keeps the first cell in board order when several have equally few candidates.
            int best = -1;
            for (int c = 0; c < cells; ++c) {
                if (b.getValue(c) == 0 &&
                    (best < 0 || std::popcount(static_cast<unsigned>(b.getCandidates(c))) <
                                     std::popcount(static_cast<unsigned>(b.getCandidates(best))))) {
                    best = c;
                }
            }
            // A reveal is passed on as a naked single so that applyStep() places it like any other
            // step.
            PuzzleFinding reveal;
            reveal.technique = PuzzleTechnique::NAKED_SINGLE;
            reveal.cells = {best};
            reveal.number = numberAt(answer, best);
            // The number is read from the answer, so it is the candidate test that notices an
            // earlier false elimination. For number 6 it looks at bit 5.
            if (!isTrue(best, reveal.number) ||
                (b.getCandidates(best) & (1 << (reveal.number - 1))) == 0) {
                ++out.untrue;  // the candidates had already lost the answer
            }
            finder.applyStep(reveal);
            step.technique = "reveal";
            if (wording != nullptr && keepSteps) {
                step.text = {wording->text("hint_no_step")};
            }
            step.place = {{best, reveal.number}};
            step.cells = {best};
            ++out.reveals;
            record(std::move(step));
            continue;
        }
        // Reveals have left through continue, so counts and hardest cover found steps only.
        const int t = static_cast<int>(found->technique);
        ++out.counts[t];
        out.hardest = std::max(out.hardest, t);
        step.technique = TechniqueTable::row(found->technique).id;
        const auto placed = found->getPlacement();
        if (placed.first >= 0) {
            step.place = {placed};
            out.untrue += isTrue(placed.first, placed.second) ? 0 : 1;
        }
        step.eliminate = found->eliminations;
        // An elimination is untrue when it strikes the answer's number, the reverse of the test
        // for a placement. One step can add more than 1 here.
        for (const auto& [cell, number] : found->eliminations) {
            out.untrue += isTrue(cell, number) ? 1 : 0;
        }
        step.cells = found->cells;
        step.units = found->units;
        if (wording != nullptr && keepSteps) {
            step.text = {wording->look(*found)};
            // Has to run before applyStep(), because the explanation reads the board as it was
            // when the step was found.
            for (std::string& said : wording->secondRung(*found, finder.getBoard())) {
                step.text.push_back(std::move(said));
            }
        }
        finder.applyStep(*found);
        record(std::move(step));
    }
    out.board = finder.getBoard().getGridStr();
    // An untrue step or a spent guard can leave the board unfinished, and then the comparison
    // fails.
    out.solved = out.untrue == 0 && out.board == answer;
    return out;
}
