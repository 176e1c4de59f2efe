// The state of one board, apart from its drawing: the shape, the givens, the answer when it
// is known, the player's numbers and notes, and the candidates taken away (eliminations).
// A note or an elimination is marked with who made it: the player or a hint.
//
// Every change goes through apply(Move), which returns the move that takes it back exactly;
// the rules are queries on the value. Givens never change through a move.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/SudokuShape.h"

class BoardState {
public:
    enum class Mark : std::uint8_t { None = 0, Player = 1, Hint = 2 };

    // One cell's number, or one of its notes or eliminations, from `before` to `after`
    // (a number, or a Mark as an int).
    struct Change {
        enum class Kind : std::uint8_t { Number, Note, Elimination };
        Kind kind = Kind::Number;
        int cell = 0;
        int number = 0;  // Note, Elimination: which number
        int before = 0;
        int after = 0;
        bool operator==(const Change&) const = default;
    };

    // What one action changes, in order; taken back as one.
    struct Move {
        std::vector<Change> changes;
        [[nodiscard]] bool empty() const { return changes.empty(); }
        // The changes reversed, each from `after` back to `before`.
        [[nodiscard]] Move inverse() const;
        // This move's changes, then `next`'s.
        void append(const Move& next);
        bool operator==(const Move&) const = default;
    };

    // The empty board (side 0).
    BoardState() = default;
    // An empty board of a SUDOKU_MODE (side 0 for an unknown mode).
    explicit BoardState(int mode);
    // A sudoku data string ("serial#grid#answer[#mask]", read as SudokuBoardData reads it);
    // numbers and answers outside 1 to the side read as empty, and the answer counts as
    // unknown unless every cell has one.
    [[nodiscard]] static BoardState fromData(const std::string& data, int mode);
    // "0#grid#answer#mask"; the answer field is all "0" when it is unknown.
    [[nodiscard]] std::string toDataString() const;
    // The numbers on the board, one character a cell.
    [[nodiscard]] std::string gridString() const;
    // Empty when the answer is unknown.
    [[nodiscard]] std::string answerString() const;

    [[nodiscard]] int getMode() const { return mode_; }
    [[nodiscard]] const SudokuShape& getShape() const { return *shape_; }
    [[nodiscard]] int getSide() const { return shape_->getSide(); }
    [[nodiscard]] int getCellCount() const { return static_cast<int>(cells_.size()); }
    [[nodiscard]] bool isCell(int cell) const { return cell >= 0 && cell < getCellCount(); }
    [[nodiscard]] bool hasAnswer() const { return hasAnswer_; }

    // Out of the board these read as an empty editable cell.
    [[nodiscard]] int getNumber(int cell) const;
    [[nodiscard]] int getAnswer(int cell) const;  // 0 when unknown
    [[nodiscard]] bool isGiven(int cell) const;
    // Masks, bit k-1 for number k.
    [[nodiscard]] unsigned getNotes(int cell) const;
    [[nodiscard]] unsigned getHintNotes(int cell) const;  // the notes a hint wrote
    [[nodiscard]] unsigned getEliminated(int cell) const;
    [[nodiscard]] unsigned getHintEliminated(int cell) const;
    [[nodiscard]] Mark getNoteMark(int cell, int number) const;
    [[nodiscard]] Mark getEliminationMark(int cell, int number) const;
    // Every elimination as (cell, number), by cell then number.
    [[nodiscard]] std::vector<std::pair<int, int>> getEliminations() const;
    [[nodiscard]] std::vector<int> getNoteMasks() const;

    // --- loading (not moves) ---
    // Cells that are given or out of the board, and numbers outside the side, are left out.
    void setNotes(int cell, unsigned mask, Mark mark);
    void setEliminated(int cell, unsigned mask, Mark mark);
    // Every entry, note and elimination of the player gone; givens and answer stay.
    void clearPlayerWork();

    // --- moves ---
    // Applies the changes that fit (a change on a given or outside the board is skipped)
    // and returns the move that restores what they changed.
    Move apply(const Move& move);
    // Writes `number` (0 erases) in the cell; with `removePeerNotes` note `number` also goes
    // from the cell and every cell of its row, column and group. Empty on a given.
    [[nodiscard]] Move placeMove(int cell, int number, bool removePeerNotes) const;
    [[nodiscard]] Move noteMove(int cell, int number, bool shown) const;
    // Takes the candidates (cell, number) away, marked `by`. In a cell with notes the note
    // of that number goes; an empty cell without notes gets its remaining candidates as
    // notes of the same mark, so that the change shows.
    [[nodiscard]] Move eliminateMove(const std::vector<std::pair<int, int>>& eliminations,
                                     Mark by) const;
    // Every empty cell's notes become its candidates (the player's).
    [[nodiscard]] Move fillNotesMove() const;
    // Back to the givens: every entry, note and elimination gone.
    [[nodiscard]] Move restartMove() const;

    // --- rules ---
    // The cell's number is also in a cell of its row, column or group.
    [[nodiscard]] bool isConflict(int cell) const;
    [[nodiscard]] bool hasConflict() const;
    // A number that differs from the known answer.
    [[nodiscard]] bool isWrong(int cell) const;
    // A number that counts as a mistake: wrong, with answer checking and a known answer;
    // else one that clashes with a peer.
    [[nodiscard]] bool isMistake(int cell, bool checkAnswer) const;
    // Bit k-1 for every number k in the other cells of its row, column and group.
    [[nodiscard]] unsigned getPeerNumbers(int cell) const;
    // An empty cell's numbers that no peer holds and no elimination took away; 0 when filled.
    [[nodiscard]] unsigned getCandidates(int cell) const;
    // out[k-1]: copies of k still to place (negative when over-placed).
    [[nodiscard]] std::vector<int> getRemainingCounts() const;
    [[nodiscard]] bool isFilled() const;
    // Filled and equal to the answer; without an answer, filled without conflict.
    [[nodiscard]] bool isSolved() const;
    // Some entry of the player on the board.
    [[nodiscard]] bool hasEntries() const;
    // Entries, notes or eliminations: work an unfinished game keeps.
    [[nodiscard]] bool hasPlayerWork() const;
    // The givens (0 elsewhere).
    [[nodiscard]] std::vector<int> getGivens() const;

    bool operator==(const BoardState& other) const;

private:
    struct Cell {
        std::uint8_t number = 0;
        std::uint8_t answer = 0;
        bool given = false;
        std::uint16_t notes = 0;
        std::uint16_t hintNotes = 0;
        std::uint16_t eliminated = 0;
        std::uint16_t hintEliminated = 0;
        bool operator==(const Cell&) const = default;
    };
    [[nodiscard]] bool fits(const Change& change) const;
    [[nodiscard]] int valueOf(const Change& change) const;
    void set(const Change& change, int value);
    [[nodiscard]] unsigned fullMask() const;

    int mode_ = -1;
    const SudokuShape* shape_ = &SudokuShape::forMode(-1);
    bool hasAnswer_ = false;
    std::vector<Cell> cells_;
};
