// One hint, rung by rung. The first press says where to look (and what kind of step), the
// second shows the step on the board (the candidates it is made of, the ones it takes away),
// the third applies it. A board holding a wrong number (judged against the answer, where
// there is one) gets that first, then notes that leave out a cell's answer; where no
// technique applies the hint offers to reveal a cell, and a board without a solution says so.
//
// Candidates come from the numbers on the board and the eliminations earlier hints applied,
// never from the player's notes.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/EntryChecker.h"
#include "core/HintChain.h"
#include "core/HintWording.h"
#include "core/PuzzleTypes.h"

class HintLadder {
public:
    enum class Kind {
        NONE,          // the board is full and right: nothing to hint
        WRONG_NUMBER,  // a number differs from the answer: erase it
        WRONG_NOTES,   // notes leave out the cell's answer: put it back
        STEP,          // a logical step
        NO_STEP,       // no technique applies: reveal a cell
        NO_SOLUTION,   // the board has no solution (or clashes)
    };

    struct Position {
        int mode = -1;
        std::string grid;                             // grid-only, the numbers on the board
        std::string answer;                           // empty when unknown (typed puzzles)
        std::vector<int> notes;                       // per cell, bit k-1; may be empty
        std::vector<std::pair<int, int>> eliminated;  // (cell, number) earlier hints took away
        int selected = -1;                            // the selected cell, or -1
    };

    // What applying the hint changes; every part may be empty.
    struct Change {
        std::vector<std::pair<int, int>> place;        // (cell, number) written in
        std::vector<int> erase;                        // cells emptied
        std::vector<std::pair<int, int>> removeNotes;  // notes of the player taken away
        std::vector<std::pair<int, int>> addNotes;     // notes put back
        std::vector<std::pair<int, int>> eliminate;    // candidates later hints leave out
    };

    struct Marks {
        std::vector<std::pair<int, int>> keys;          // the step's candidates, first colour
        std::vector<std::pair<int, int>> links;         // second colour
        std::vector<std::pair<int, int>> eliminations;  // taken away
    };

    // Where the hint's board differs from what the cell's units show: candidates earlier
    // hints took away, which a single relies on.
    [[nodiscard]] const std::vector<std::pair<int, int>>& getRuledOut() const { return ruledOut_; }

    static HintLadder find(const Position& position);

    [[nodiscard]] Kind getKind() const { return kind_; }
    // 1 where to look (or the only rung), 2 the step shown.
    [[nodiscard]] int getRung() const { return rung_; }
    // Whether a second rung follows the first (steps, and notes that leave out the answer:
    // their candidates).
    [[nodiscard]] bool canShow() const { return rung_ == 1 && hasSecondRung_; }
    void show() {
        if (canShow()) {
            rung_ = 2;
            walked_ = 1;
        }
    }
    // A chain too long for one text is told on the second rung one link a press: whether a
    // link is still to come, and the next one.
    [[nodiscard]] bool canWalk() const {
        return rung_ == 2 && walkLength() > 0 && walked_ < walkLength();
    }
    void walk() {
        if (canWalk()) {
            ++walked_;
        }
    }
    // The links told one by one (0: the chain is told in one text), and how many are shown.
    [[nodiscard]] size_t walkLength() const {
        return links_.size() > HintWording::WALK_LINKS ? links_.size() : 0;
    }
    [[nodiscard]] size_t getWalked() const { return walked_; }
    // The chain's links drawn on the rung on display: all of them, or those walked so far.
    [[nodiscard]] std::vector<HintChain::Link> getDrawnLinks() const;

    // The text of the rung on display.
    [[nodiscard]] std::string getMessage(const HintWording& wording) const;
    // The technique's name for a step, empty otherwise.
    [[nodiscard]] std::string getTitle(const HintWording& wording) const;
    // The units to keep bright and frame, and the cells to frame, on the rung on display.
    [[nodiscard]] const std::vector<int>& getUnits() const {
        return lookOnly_ && rung_ < 2 ? lookUnits_ : units_;
    }
    [[nodiscard]] const std::vector<int>& getCells() const {
        return lookOnly_ && rung_ < 2 ? noCells_ : cells_;
    }
    // The cell to select: the wrong one, the one placed or revealed, else the first of the
    // step; -1 on the first rung of a single, which names only the region.
    [[nodiscard]] int getFocusCell() const { return lookOnly_ && rung_ < 2 ? -1 : focus_; }
    // Drawn on the second rung only; a wrong number's placements on its one rung.
    [[nodiscard]] Marks getMarks() const;
    [[nodiscard]] const Change& getChange() const { return change_; }

    [[nodiscard]] const std::optional<PuzzleFinding>& getStep() const { return step_; }
    [[nodiscard]] const std::optional<EntryProblem>& getProblem() const { return problem_; }

private:
    void setUpStep(const Position& position);

    Kind kind_ = Kind::NONE;
    int rung_ = 1;
    int mode_ = -1;
    std::optional<PuzzleFinding> step_;
    std::optional<EntryProblem> problem_;
    std::string grid_;  // the numbers of the board the step was found on
    std::vector<int> units_;
    std::vector<int> cells_;
    int focus_ = -1;
    Change change_;
    bool hasSecondRung_ = false;
    // Rung 1 of a single: the region only.
    std::vector<int> lookUnits_;
    std::vector<int> noCells_;
    bool lookOnly_ = false;
    std::vector<HintChain::Link> links_;
    size_t walked_ = 0;
    std::vector<std::pair<int, int>> ruledOut_;
    unsigned candidates_ = 0;  // of the cell whose notes leave out its answer
};
