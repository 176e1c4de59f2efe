/*
 * Works out one hint for a board and answers what to show of it at the moment. find() makes its
 * checks in a fixed order and returns at the first that applies: unusable size, wrong entry or
 * note, no solution, nothing left to hint, then a logical step or a cell to reveal. Where there is
 * something to show it fills focus_, cells_, units_ and change_, for a step through setUpStep().
 * The getters read that state through rung_ and walked_, so text, marks and links agree on how
 * much has been told.
 */
#include "core/HintLadder.h"

#include <algorithm>
#include <bit>

#include "core/StepFinder.h"
#include "core/SudokuShape.h"
#include "core/SudokuSolver.h"
#include "core/SudokuUtils.h"

namespace {

// Gives 0 for whatever does not read as 1 to 12. The bound does not follow the board's side, so
// find() tests that as well. The cell has to lie inside the grid.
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
    // This comes before any indexing, because the loops below read grid[c] up to cells without
    // checking again.
    if (cells == 0 || static_cast<int>(position.grid.size()) != cells) {
        ladder.kind_ = Kind::NO_SOLUTION;
        return ladder;
    }
    std::string grid = position.grid;
    // Whatever is no number of this board becomes '0', so the later tests for an open cell can
    // compare with that one character. On side 9 a cell that reads as 11 is emptied.
    for (int c = 0; c < cells; ++c) {
        if (valueAt(grid, c) == 0 || valueAt(grid, c) > shape.getSide()) {
            grid[c] = '0';
        }
    }
    const std::string& answer = position.answer;
    // An answer of any other length counts as unknown, and the board is then solved further down.
    const bool hasAnswer = static_cast<int>(answer.size()) == cells;
    if (hasAnswer) {
        ladder.problem_ =
            EntryChecker::check(grid, answer, position.mode, position.notes, position.selected);
        if (ladder.problem_) {
            const EntryProblem& p = *ladder.problem_;
            ladder.focus_ = p.cell;
            ladder.cells_ = {p.cell};
            if (p.isNote && p.clashCell >= 0) {
                // A note of a number the cell's units hold.
                ladder.kind_ = Kind::WRONG_NOTES;
                // hasSecondRung_ stays false here, so this hint has one rung and its change takes
                // back the single note.
                ladder.change_.removeNotes = {{p.cell, p.number}};
                ladder.cells_.push_back(p.clashCell);
                ladder.units_ = {p.clashUnit};
                return ladder;
            }
            if (p.isNote) {
                // The second rung shows what the cell can hold, earlier hints' eliminations
                // taken away.
                ladder.kind_ = Kind::WRONG_NOTES;
                ladder.change_.addNotes = {{p.cell, p.number}};
                ladder.hasSecondRung_ = true;
                // Bit k-1 stands for number k. A peer holding 5 clears bit 4, and an open peer
                // gives ~0u, which changes nothing.
                unsigned mask = static_cast<unsigned>(shape.getFullMask());
                for (int peer : shape.getPeers(p.cell)) {
                    const int v = valueAt(grid, peer);
                    mask &= v > 0 ? ~(1u << (v - 1)) : ~0u;
                }
                for (const auto& [cell, number] : position.eliminated) {
                    // p.number stays in the mask even if it is listed as eliminated, or the second
                    // rung would leave out the note the hint puts back. The test for number >= 1
                    // keeps the shift count from going negative.
                    if (cell == p.cell && number != p.number && number >= 1) {
                        mask &= ~(1u << (number - 1));
                    }
                }
                ladder.candidates_ = mask;
                return ladder;
            }
            ladder.kind_ = Kind::WRONG_NUMBER;
            ladder.change_.erase = {p.cell};
            if (p.clashCell >= 0) {
                ladder.cells_.push_back(p.clashCell);
                ladder.units_ = {p.clashUnit};
            }
            // Starts at 1 because chain[0] is the wrong number itself, whose cell is in cells_
            // already.
            for (size_t i = 1; i < p.chain.size(); ++i) {
                ladder.cells_.push_back(p.chain[i].first);
            }
            ladder.links_ = HintChain::links(p);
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
    // A known answer is taken to be the only one; otherwise the count of solutions found below
    // decides.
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
    // A full and right board leaves here; the reveal under NO_STEP needs an open cell to point at.
    if (grid == reveals) {
        ladder.kind_ = Kind::NONE;
        return ladder;
    }
    // Has to be set before setUpStep(), which looks up peers in it. getMessage() loads it again
    // later.
    ladder.grid_ = grid;
    StepFinder finder(position.mode);
    if (!finder.setBoard(grid)) {
        ladder.kind_ = Kind::NO_SOLUTION;
        return ladder;
    }
    finder.setAssumeUnique(unique);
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
        // An open selected cell is revealed first. Otherwise the loop takes the first open cell in
        // board order and stops as soon as reveal is no longer -1.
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
    ladder.hasSecondRung_ = true;
    ladder.setUpStep(position);
    return ladder;
}

// Needs step_ and grid_ in place. Nothing is applied here: change_ just lists what applying the
// step would do.
void HintLadder::setUpStep(const Position& position) {
    const PuzzleFinding& step = *step_;
    const SudokuShape& shape = SudokuShape::forMode(position.mode);
    units_ = step.units;
    cells_ = step.cells;
    const auto placed = step.getPlacement();
    if (placed.first >= 0) {
        change_.place = {placed};
        focus_ = placed.first;
        // The numbers that leave one over for a naked single are spread over its three units, so
        // these are framed besides what the step names.
        if (step.technique == PuzzleTechnique::NAKED_SINGLE) {
            for (int kind = 0; kind < 3; ++kind) {
                units_.push_back(
                    shape.getCellUnit(placed.first, static_cast<SudokuShape::UnitKind>(kind)));
            }
        }
    } else {
        focus_ = step.cells.empty() ? -1 : step.cells[0];
    }
    links_ = HintChain::links(step, shape);
    if (step.technique == PuzzleTechnique::HIDDEN_SINGLE ||
        step.technique == PuzzleTechnique::NAKED_SINGLE) {
        lookOnly_ = true;
        lookUnits_ = {step.technique == PuzzleTechnique::HIDDEN_SINGLE && !step.units.empty()
                          ? step.units[0]
                          : shape.getCellUnit(placed.first, SudokuShape::UNIT_GROUP)};
        // What no number on the board shuts out, earlier hints did: a naked single's other
        // numbers, a hidden single's other places.
        std::vector<bool> held(static_cast<size_t>(shape.getSide()) + 1, false);
        // held[0] gathers the open peers and is not read, as k starts at 1. With peers holding 1
        // to 6 and 8 on side 9, and 7 to place, 9 is unexplained and goes to ruledOut_.
        for (int p : shape.getPeers(placed.first)) {
            held[static_cast<size_t>(valueAt(grid_, p))] = true;
        }
        if (step.technique == PuzzleTechnique::NAKED_SINGLE) {
            for (int k = 1; k <= shape.getSide(); ++k) {
                if (!held[static_cast<size_t>(k)] && k != step.number) {
                    ruledOut_.emplace_back(placed.first, k);
                }
            }
        } else if (!step.units.empty()) {
            // An open cell that sees the number explains itself. One that does not would still
            // look like a possible place, so it is listed.
            for (int c : shape.getUnitCells(step.units[0])) {
                if (c == placed.first || grid_[c] != '0') {
                    continue;
                }
                bool seen = false;
                for (int p : shape.getPeers(c)) {
                    seen = seen || valueAt(grid_, p) == step.number;
                }
                if (!seen) {
                    ruledOut_.emplace_back(c, step.number);
                }
            }
        }
    }
    change_.eliminate = step.eliminations;
    // A notes vector that is empty or too short simply gives no removals. For number 4 the mask is
    // 1 << 3.
    for (const auto& [cell, number] : step.eliminations) {
        if (cell < static_cast<int>(position.notes.size()) &&
            (position.notes[cell] & (1 << (number - 1))) != 0) {
            change_.removeNotes.emplace_back(cell, number);
        }
    }
}

HintLadder::Marks HintLadder::getMarks() const {
    Marks marks;
    // Handled before the rung test, because a wrong number has no second rung to wait for.
    if (kind_ == Kind::WRONG_NUMBER && problem_) {
        // The placements that follow from the wrong number, where they would go.
        for (size_t i = 1; i < problem_->chain.size(); ++i) {
            marks.links.push_back(problem_->chain[i]);
        }
        return marks;
    }
    if (rung_ < 2) {
        return marks;
    }
    if (kind_ == Kind::WRONG_NOTES && problem_) {
        // m &= m - 1 clears the lowest set bit, so a mask of binary 10100 yields 3 and then 5.
        for (unsigned m = candidates_; m != 0; m &= m - 1) {
            marks.keys.emplace_back(problem_->cell, std::countr_zero(m) + 1);
        }
        return marks;
    }
    if (kind_ != Kind::STEP || !step_) {
        return marks;
    }
    marks.keys = step_->keys;
    marks.links = step_->links;
    marks.eliminations = step_->eliminations;
    if (step_->technique == PuzzleTechnique::NAKED_SINGLE && !step_->cells.empty()) {
        marks.keys.emplace_back(step_->cells[0], step_->number);
    }
    // These are drawn as taken away but are not added to change_, which got the step's own
    // eliminations.
    marks.eliminations.insert(marks.eliminations.end(), ruledOut_.begin(), ruledOut_.end());
    return marks;
}

std::vector<HintChain::Link> HintLadder::getDrawnLinks() const {
    if (kind_ == Kind::WRONG_NUMBER) {
        return links_;
    }
    if (kind_ != Kind::STEP || rung_ < 2) {
        return {};
    }
    // walkLength() is 0 for a chain told in one text, and then the whole chain is drawn. In a
    // walked chain with walked_ at 3 the first three links show.
    const size_t shown = walkLength() > 0 ? std::min(walked_, links_.size()) : links_.size();
    return {links_.begin(), links_.begin() + static_cast<std::ptrdiff_t>(shown)};
}

std::string HintLadder::getTitle(const HintWording& wording) const {
    return kind_ == Kind::STEP && step_ ? wording.techniqueName(step_->technique) : std::string();
}

std::string HintLadder::getMessage(const HintWording& wording) const {
    switch (kind_) {
        case Kind::WRONG_NUMBER:
            return wording.mistake(*problem_);
        case Kind::WRONG_NOTES:
            if (rung_ >= 2) {
                return wording.mistake(*problem_) + "\n" +
                       wording.candidates(problem_->cell, candidates_);
            }
            return wording.mistake(*problem_);
        case Kind::STEP: {
            if (rung_ < 2) {
                return wording.look(*step_);
            }
            PuzzleGrader board(mode_);
            board.setPuzzle(grid_);
            const std::vector<std::string> texts = wording.secondRung(*step_, board);
            // walked_ counts from 1, so the first press reads texts[0]. A chain told in one text
            // has a single entry, and the clamp leads to it. secondRung() returns at least one
            // text, which the clamp relies on.
            return texts.at(std::clamp<size_t>(walked_, 1, texts.size()) - 1);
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
