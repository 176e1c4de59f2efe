/*
 * Turns a position into a single hint and words it for the rung on display. find() works through
 * the cases in order: a grid that does not fit the mode, a mistake against the answer, a board
 * that is unsolvable or already done, a logical step, and last a cell to reveal. Each case returns
 * early, with the focus, the marked cells and the change filled in where it has them. The getters
 * only read that state, and show() moves a step to its second rung.
 */
#include "core/HintLadder.h"

#include <algorithm>
#include <bit>

#include "core/StepFinder.h"
#include "core/SudokuShape.h"
#include "core/SudokuSolver.h"
#include "core/SudokuUtils.h"

namespace {

// Gives 0 for whatever is not a number from 1 to 12, so callers have one test for an open cell.
int valueAt(const std::string& grid, int cell) {
    const int v = SudokuUtils::convertSudokuCharToNum(grid[cell]);
    return v >= 1 && v <= 12 ? v : 0;
}

}  // namespace

HintLadder HintLadder::find(const Position& position) {
    HintLadder ladder;
    ladder.mode_ = position.mode;
    const SudokuShape& shape = SudokuShape::forMode(position.mode);
    const int cells = shape.getCellCount();
    if (cells == 0 || static_cast<int>(position.grid.size()) != cells) {
        ladder.kind_ = Kind::NO_SOLUTION;
        return ladder;
    }
    std::string grid = position.grid;
    for (int c = 0; c < cells; ++c) {
        // From here on an open cell is exactly '0', which the later tests on grid[c] and the
        // comparison with the answer depend on.
        if (valueAt(grid, c) == 0 || valueAt(grid, c) > shape.getSide()) {
            grid[c] = '0';
        }
    }
    const std::string& answer = position.answer;
    // An answer of the wrong length is treated like a missing one, and the solver is asked
    // instead.
    const bool hasAnswer = static_cast<int>(answer.size()) == cells;
    if (hasAnswer) {
        ladder.problem_ =
            EntryChecker::check(grid, answer, position.mode, position.notes, position.selected);
        if (ladder.problem_) {
            const EntryProblem& p = *ladder.problem_;
            ladder.focus_ = p.cell;
            ladder.cells_ = {p.cell};
            if (p.isNote) {
                ladder.kind_ = Kind::WRONG_NOTES;
                ladder.change_.addNotes = {{p.cell, p.number}};
                return ladder;
            }
            ladder.kind_ = Kind::WRONG_NUMBER;
            ladder.change_.erase = {p.cell};
            if (p.clashCell >= 0) {
                ladder.cells_.push_back(p.clashCell);
                ladder.units_ = {p.clashUnit};
            }
            // chain[0] is the wrong number itself, whose cell is already in the list.
            for (size_t i = 1; i < p.chain.size(); ++i) {
                ladder.cells_.push_back(p.chain[i].first);
            }
            if (p.emptyCell >= 0) {
                ladder.cells_.push_back(p.emptyCell);
            }
            if (p.emptyUnit >= 0) {
                ladder.units_.push_back(p.emptyUnit);
            }
            return ladder;
        }
    }
    // A typed board: its own solutions stand in for the answer; with several, a revealed
    // cell takes the first one's number and no step may lean on there being one.
    std::string reveals = answer;
    bool unique = hasAnswer;
    if (!unique) {
        const std::vector<std::string> answers =
            SudokuSolver::solveSudokuPuzzle(grid, position.mode);
        if (answers.empty()) {
            ladder.kind_ = Kind::NO_SOLUTION;
            return ladder;
        }
        reveals = answers[0];
        unique = answers.size() == 1;
    }
    if (grid == reveals) {
        ladder.kind_ = Kind::NONE;
        return ladder;
    }
    ladder.grid_ = grid;
    StepFinder finder(position.mode);
    if (!finder.setBoard(grid)) {
        ladder.kind_ = Kind::NO_SOLUTION;
        return ladder;
    }
    // A unique rectangle argues from there being a single solution, so it would not hold on a
    // typed board with several.
    finder.setAssumeUnique(unique);
    // Steps that only take candidates away leave the grid unchanged, so unless they are replayed
    // before findNextStep() the same step could be offered again.
    for (const auto& [cell, number] : position.eliminated) {
        // Only what still holds: never a filled cell, never the answer.
        if (cell >= 0 && cell < cells && grid[cell] == '0' &&
            (!hasAnswer || valueAt(answer, cell) != number)) {
            finder.removeCandidate(cell, number);
        }
    }
    ladder.step_ = finder.findNextStep();
    if (!ladder.step_) {
        ladder.kind_ = Kind::NO_STEP;
        int reveal = -1;
        // The selected cell is revealed if it is open, otherwise the first open one; the loop ends
        // as soon as reveal is set.
        if (position.selected >= 0 && position.selected < cells && grid[position.selected] == '0') {
            reveal = position.selected;
        }
        for (int c = 0; c < cells && reveal < 0; ++c) {
            reveal = grid[c] == '0' ? c : -1;
        }
        ladder.focus_ = reveal;
        ladder.cells_ = {reveal};
        ladder.change_.place = {{reveal, valueAt(reveals, reveal)}};
        return ladder;
    }
    ladder.kind_ = Kind::STEP;
    ladder.setUpStep(position);
    return ladder;
}

// Derives what the rungs show and what applying does from step_, which find() must have set first.
void HintLadder::setUpStep(const Position& position) {
    const PuzzleFinding& step = *step_;
    const SudokuShape& shape = SudokuShape::forMode(position.mode);
    units_ = step.units;
    cells_ = step.cells;
    const auto placed = step.getPlacement();
    if (placed.first >= 0) {
        change_.place = {placed};
        focus_ = placed.first;
        // A naked single follows from all three units of its cell, so each of them is marked.
        if (step.technique == PuzzleTechnique::NAKED_SINGLE) {
            for (int kind = 0; kind < 3; ++kind) {
                units_.push_back(
                    shape.getCellUnit(placed.first, static_cast<SudokuShape::UnitKind>(kind)));
            }
        }
    } else {
        focus_ = step.cells.empty() ? -1 : step.cells[0];
    }
    change_.eliminate = step.eliminations;
    for (const auto& [cell, number] : step.eliminations) {
        // Only notes the player has are taken away: with notes 2 and 5 (binary 10010) and
        // eliminations of 5 and 7 in that cell, removeNotes gets the 5 while eliminate keeps both.
        if (cell < static_cast<int>(position.notes.size()) &&
            (position.notes[cell] & (1 << (number - 1))) != 0) {
            change_.removeNotes.emplace_back(cell, number);
        }
    }
}

HintLadder::Marks HintLadder::getMarks() const {
    Marks marks;
    // The first rung only says where to look, so the marks stay empty until show() has run.
    if (kind_ != Kind::STEP || rung_ < 2 || !step_) {
        return marks;
    }
    marks.keys = step_->keys;
    marks.links = step_->links;
    marks.eliminations = step_->eliminations;
    return marks;
}

std::string HintLadder::getTitle(const HintWording& wording) const {
    return kind_ == Kind::STEP && step_ ? wording.techniqueName(step_->technique) : std::string();
}

std::string HintLadder::getMessage(const HintWording& wording) const {
    switch (kind_) {
        case Kind::WRONG_NUMBER:
        case Kind::WRONG_NOTES:
            // find() sets these two kinds only when problem_ is filled, so the dereference holds.
            return wording.mistake(*problem_);
        case Kind::STEP: {
            if (rung_ < 2) {
                return wording.look(*step_);
            }
            // explain() reads the numbers around a cell, so the board is rebuilt from the grid the
            // step was found on.
            PuzzleGrader board(mode_);
            board.setPuzzle(grid_);
            return wording.explain(*step_, board);
        }
        case Kind::NO_STEP:
            return wording.text("hint_no_step");
        case Kind::NO_SOLUTION:
            return wording.text("str_no_answer");
        case Kind::NONE:
            break;
    }
    return {};
}
