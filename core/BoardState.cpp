/*
 * Keeps a board as a list of cells, each with its number, answer and bit masks, and alters it
 * through moves that are built as plain data. The functions named for a move are const: they read
 * the board and list changes, and nothing happens until apply runs that list. apply hands back the
 * reverse move, and applying that one in turn yields the move that redoes the action. A built move
 * describes the board as it stood, so it should be applied before anything else changes. The rule
 * queries cache nothing and work from the cells at each call.
 */
#include "core/BoardState.h"

#include <algorithm>

#include "core/CandidateBits.h"
#include "core/SudokuBoardData.h"
#include "core/SudokuUtils.h"

using Mark = BoardState::Mark;
using Kind = BoardState::Change::Kind;

// Order matters when one cell changes twice: 0 to 3 then 3 to 5 must come back as 5 to 3, then 3
// to 0. Walking forwards would leave the cell at 3.
BoardState::Move BoardState::Move::inverse() const {
    Move back;
    back.changes.reserve(changes.size());
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        Change change = *it;
        std::swap(change.before, change.after);
        back.changes.push_back(change);
    }
    return back;
}

// To join two undo moves into one, start from the later action's undo and append the earlier
// one's, since changes run from front to back.
void BoardState::Move::append(const Move& next) {
    changes.insert(changes.end(), next.changes.begin(), next.changes.end());
}

// The shape is borrowed, not owned. An unknown mode is stored as -1, the same value a default
// board has, so the two do not differ by mode.
BoardState::BoardState(int mode) : mode_(mode), shape_(&SudokuShape::forMode(mode)) {
    if (!shape_->isValid()) {
        mode_ = -1;
    }
    cells_.assign(static_cast<size_t>(shape_->getCellCount()), Cell{});
}

BoardState BoardState::fromData(const std::string& data, int mode) {
    BoardState state(mode);
    const SudokuBoardData read = SudokuBoardData::read(data, mode);
    // Data whose cell count does not match the mode gives the empty board of that mode, never a
    // partly filled one.
    if (read.cells.size() != state.cells_.size()) {
        return state;
    }
    const int side = state.getSide();
    auto clamp = [side](int value) { return value >= 1 && value <= side ? value : 0; };
    // Starts false for a board without cells, which would otherwise claim to have an answer
    // because no cell lacked one.
    bool allAnswers = !state.cells_.empty();
    for (size_t i = 0; i < read.cells.size(); ++i) {
        Cell& cell = state.cells_[i];
        cell.number = static_cast<std::uint8_t>(clamp(read.cells[i].number));
        cell.answer = static_cast<std::uint8_t>(clamp(read.cells[i].answer));
        // A given without a number is an open cell.
        cell.given = !read.cells[i].isEditable && cell.number > 0;
        allAnswers = allAnswers && cell.answer > 0;
    }
    state.hasAnswer_ = allAnswers;
    // The answer is all or nothing. One cell without an answer drops the rest too, so isWrong
    // never compares a number with a missing answer.
    if (!allAnswers) {
        for (Cell& cell : state.cells_) {
            cell.answer = 0;
        }
    }
    return state;
}

// Notes, eliminations and their hint marks are not written here, so a board read back from this
// string has none until setNotes and setEliminated put them back.
std::string BoardState::toDataString() const {
    SudokuBoardData data;
    data.isChanged = true;
    for (const Cell& cell : cells_) {
        data.cells.push_back({cell.number, cell.answer, !cell.given});
    }
    return data.toDataString();
}

std::string BoardState::gridString() const {
    std::string grid;
    for (const Cell& cell : cells_) {
        grid += SudokuUtils::convertSudokuNumToStr(cell.number);
    }
    return grid;
}

std::string BoardState::answerString() const {
    if (!hasAnswer_) {
        return {};
    }
    std::string answer;
    for (const Cell& cell : cells_) {
        answer += SudokuUtils::convertSudokuNumToStr(cell.answer);
    }
    return answer;
}

int BoardState::getNumber(int cell) const { return isCell(cell) ? cells_[cell].number : 0; }
int BoardState::getAnswer(int cell) const { return isCell(cell) ? cells_[cell].answer : 0; }
bool BoardState::isGiven(int cell) const { return isCell(cell) && cells_[cell].given; }
unsigned BoardState::getNotes(int cell) const { return isCell(cell) ? cells_[cell].notes : 0u; }
unsigned BoardState::getHintNotes(int cell) const {
    return isCell(cell) ? cells_[cell].hintNotes : 0u;
}
unsigned BoardState::getEliminated(int cell) const {
    return isCell(cell) ? cells_[cell].eliminated : 0u;
}
unsigned BoardState::getHintEliminated(int cell) const {
    return isCell(cell) ? cells_[cell].hintEliminated : 0u;
}

// The hint mask is a subset of the notes mask: a bit in both is a hint's note, a bit in notes
// alone is the player's. The range is tested first, so a number off the board never picks a bit.
Mark BoardState::getNoteMark(int cell, int number) const {
    if (number < 1 || number > getSide() || (getNotes(cell) & CandidateBits::bitOf(number)) == 0) {
        return Mark::None;
    }
    return (getHintNotes(cell) & CandidateBits::bitOf(number)) != 0 ? Mark::Hint : Mark::Player;
}

Mark BoardState::getEliminationMark(int cell, int number) const {
    if (number < 1 || number > getSide() ||
        (getEliminated(cell) & CandidateBits::bitOf(number)) == 0) {
        return Mark::None;
    }
    return (getHintEliminated(cell) & CandidateBits::bitOf(number)) != 0 ? Mark::Hint
                                                                         : Mark::Player;
}

std::vector<std::pair<int, int>> BoardState::getEliminations() const {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < getCellCount(); ++i) {
        for (int k = 1; k <= getSide(); ++k) {
            if ((cells_[i].eliminated & CandidateBits::bitOf(k)) != 0) {
                out.emplace_back(i, k);
            }
        }
    }
    return out;
}

std::vector<int> BoardState::getNoteMasks() const {
    std::vector<int> masks;
    masks.reserve(cells_.size());
    for (const Cell& cell : cells_) {
        masks.push_back(cell.notes);
    }
    return masks;
}

unsigned BoardState::fullMask() const { return static_cast<unsigned>(shape_->getFullMask()); }

// Adds or clears just the bits in the mask and leaves the cell's other notes alone. With player
// notes 0b0101, a mask of 0b0100 marked Hint keeps notes at 0b0101 and sets hintNotes to 0b0100.
// Each branch writes both masks, which keeps hintNotes inside notes.
void BoardState::setNotes(int cell, unsigned mask, Mark mark) {
    if (!isCell(cell) || cells_[cell].given) {
        return;
    }
    mask &= fullMask();
    Cell& c = cells_[cell];
    if (mark == Mark::None) {
        c.notes = static_cast<std::uint16_t>(c.notes & ~mask);
        c.hintNotes = static_cast<std::uint16_t>(c.hintNotes & ~mask);
        return;
    }
    c.notes = static_cast<std::uint16_t>(c.notes | mask);
    c.hintNotes =
        static_cast<std::uint16_t>(mark == Mark::Hint ? c.hintNotes | mask : c.hintNotes & ~mask);
}

// Keeps the same pairing as setNotes: hintEliminated stays inside eliminated, and marking a number
// for the player takes the hint's claim off it.
void BoardState::setEliminated(int cell, unsigned mask, Mark mark) {
    if (!isCell(cell) || cells_[cell].given) {
        return;
    }
    mask &= fullMask();
    Cell& c = cells_[cell];
    if (mark == Mark::None) {
        c.eliminated = static_cast<std::uint16_t>(c.eliminated & ~mask);
        c.hintEliminated = static_cast<std::uint16_t>(c.hintEliminated & ~mask);
        return;
    }
    c.eliminated = static_cast<std::uint16_t>(c.eliminated | mask);
    c.hintEliminated = static_cast<std::uint16_t>(mark == Mark::Hint ? c.hintEliminated | mask
                                                                     : c.hintEliminated & ~mask);
}

// Writes straight to the cells and returns nothing to undo it with; restartMove is the form that
// can be taken back.
void BoardState::clearPlayerWork() {
    for (Cell& cell : cells_) {
        if (!cell.given) {
            cell.number = 0;
        }
        cell.notes = cell.hintNotes = cell.eliminated = cell.hintEliminated = 0;
    }
}

// --- moves ---

bool BoardState::fits(const Change& change) const {
    // Tests where a change goes and what it would write, but not its `before`, which apply reads
    // from the board itself. set relies on this test because it indexes the cells unchecked.
    if (!isCell(change.cell) || cells_[change.cell].given) {
        return false;
    }
    if (change.kind == Kind::Number) {
        return change.after >= 0 && change.after <= getSide();
    }
    return change.number >= 1 && change.number <= getSide() && change.after >= 0 &&
           change.after <= static_cast<int>(Mark::Hint);
}

// Gives the current state in the same int form as `before` and `after`, a number or a Mark, so
// apply can compare them directly.
int BoardState::valueOf(const Change& change) const {
    switch (change.kind) {
        case Kind::Number:
            return getNumber(change.cell);
        case Kind::Note:
            return static_cast<int>(getNoteMark(change.cell, change.number));
        case Kind::Elimination:
            return static_cast<int>(getEliminationMark(change.cell, change.number));
    }
    return 0;
}

void BoardState::set(const Change& change, int value) {
    if (change.kind == Kind::Number) {
        cells_[change.cell].number = static_cast<std::uint8_t>(value);
        return;
    }
    const unsigned bit = CandidateBits::bitOf(change.number);
    switch (change.kind) {
        case Kind::Number:
            break;
        case Kind::Note:
            // The bit is cleared in both masks, then set again with the new mark. When the new
            // value is None the second call clears once more and changes nothing.
            setNotes(change.cell, bit, Mark::None);
            setNotes(change.cell, bit, static_cast<Mark>(value));
            break;
        case Kind::Elimination:
            setEliminated(change.cell, bit, Mark::None);
            setEliminated(change.cell, bit, static_cast<Mark>(value));
            break;
    }
}

// Changes run one at a time against the live board, so a later change sees what an earlier one
// did. Those that would alter nothing are dropped, and an empty result means the board stayed as
// it was.
BoardState::Move BoardState::apply(const Move& move) {
    Move done;
    for (const Change& change : move.changes) {
        if (!fits(change)) {
            continue;
        }
        const int before = valueOf(change);
        if (before == change.after) {
            continue;
        }
        set(change, change.after);
        // The undo records what the cell really held. If a change says 0 to 5 but the cell holds
        // 3, the returned move goes from 5 back to 3, not to 0.
        Change real = change;
        real.before = before;
        done.changes.push_back(real);
    }
    return done.inverse();
}

// Erasing does not bring back notes that an earlier placement removed; only applying that
// placement's undo move does.
BoardState::Move BoardState::placeMove(int cell, int number, bool removePeerNotes) const {
    Move move;
    if (!isCell(cell) || isGiven(cell) || number < 0 || number > getSide()) {
        return move;
    }
    if (getNumber(cell) != number) {
        move.changes.push_back({Kind::Number, cell, 0, getNumber(cell), number});
    }
    // This runs even when the cell already holds the number, so such a call can still clear notes.
    // Each dropped note keeps its mark in `before`, and notes of other numbers in the cell stay.
    if (removePeerNotes && number > 0) {
        auto drop = [&](int c) {
            const Mark mark = getNoteMark(c, number);
            if (mark != Mark::None) {
                move.changes.push_back(
                    {Kind::Note, c, number, static_cast<int>(mark), static_cast<int>(Mark::None)});
            }
        };
        drop(cell);
        for (const std::uint8_t peer : getShape().getPeers(cell)) {
            drop(peer);
        }
    }
    return move;
}

BoardState::Move BoardState::noteMove(int cell, int number, bool shown) const {
    Move move;
    if (!isCell(cell) || isGiven(cell) || number < 1 || number > getSide()) {
        return move;
    }
    const Mark before = getNoteMark(cell, number);
    // Showing a note that a hint wrote turns it into the player's own; showing one that is already
    // the player's gives an empty move.
    const Mark after = shown ? Mark::Player : Mark::None;
    if (before != after) {
        move.changes.push_back(
            {Kind::Note, cell, number, static_cast<int>(before), static_cast<int>(after)});
    }
    return move;
}

// Works in two passes. The first lists the eliminations and gathers the numbers taken from each
// cell; the second adjusts the notes once per cell, when its whole set of taken numbers is known.
BoardState::Move BoardState::eliminateMove(const std::vector<std::pair<int, int>>& eliminations,
                                           Mark by) const {
    Move move;
    if (by == Mark::None) {
        return move;
    }
    std::vector<unsigned> taken(cells_.size(), 0);
    std::vector<int> order;
    for (const auto& [cell, number] : eliminations) {
        if (!isCell(cell) || isGiven(cell) || number < 1 || number > getSide()) {
            continue;
        }
        const Mark before = getEliminationMark(cell, number);
        // A candidate already taken with the same mark adds nothing, while one taken with the
        // other mark is listed so that its mark changes.
        if (before == by) {
            continue;
        }
        // The mask is still zero only at a cell's first elimination, so a cell enters `order` once
        // however many numbers it loses. A pair listed twice adds a second change, which apply
        // skips as already done.
        if (taken[cell] == 0) {
            order.push_back(cell);
        }
        taken[cell] |= CandidateBits::bitOf(number);
        move.changes.push_back(
            {Kind::Elimination, cell, number, static_cast<int>(before), static_cast<int>(by)});
    }
    for (int cell : order) {
        if (getNumber(cell) != 0) {
            continue;
        }
        const unsigned notes = getNotes(cell);
        // A cell with notes loses just the taken ones; missing candidates are not filled in, so
        // the player's own selection survives.
        if (notes != 0) {
            for (int k = 1; k <= getSide(); ++k) {
                if ((notes & taken[cell] & CandidateBits::bitOf(k)) != 0) {
                    move.changes.push_back({Kind::Note, cell, k,
                                            static_cast<int>(getNoteMark(cell, k)),
                                            static_cast<int>(Mark::None)});
                }
            }
            continue;
        }
        // The board has not changed yet, so getCandidates still includes the numbers being taken
        // and they are masked out here. With candidates 2, 5 and 7 and 5 taken, the cell gets
        // notes 2 and 7.
        const unsigned left = getCandidates(cell) & ~taken[cell];
        for (int k = 1; k <= getSide(); ++k) {
            if ((left & CandidateBits::bitOf(k)) != 0) {
                move.changes.push_back(
                    {Kind::Note, cell, k, static_cast<int>(Mark::None), static_cast<int>(by)});
            }
        }
    }
    return move;
}

// Replaces the notes rather than adding to them: a note that is no longer a candidate goes, and a
// hint's note becomes the player's. Eliminated numbers are not candidates, so they do not return.
BoardState::Move BoardState::fillNotesMove() const {
    Move move;
    for (int cell = 0; cell < getCellCount(); ++cell) {
        if (isGiven(cell) || getNumber(cell) != 0) {
            continue;
        }
        const unsigned candidates = getCandidates(cell);
        for (int k = 1; k <= getSide(); ++k) {
            const Mark before = getNoteMark(cell, k);
            const Mark after =
                (candidates & CandidateBits::bitOf(k)) != 0 ? Mark::Player : Mark::None;
            if (before != after) {
                move.changes.push_back(
                    {Kind::Note, cell, k, static_cast<int>(before), static_cast<int>(after)});
            }
        }
    }
    return move;
}

// The `after` of 0 serves every kind of change, as both the empty number and Mark::None. The true
// earlier values are listed, so the whole restart can be undone as one move.
BoardState::Move BoardState::restartMove() const {
    Move move;
    for (int cell = 0; cell < getCellCount(); ++cell) {
        if (isGiven(cell)) {
            continue;
        }
        if (getNumber(cell) != 0) {
            move.changes.push_back({Kind::Number, cell, 0, getNumber(cell), 0});
        }
        for (int k = 1; k <= getSide(); ++k) {
            if (const Mark note = getNoteMark(cell, k); note != Mark::None) {
                move.changes.push_back({Kind::Note, cell, k, static_cast<int>(note), 0});
            }
            if (const Mark gone = getEliminationMark(cell, k); gone != Mark::None) {
                move.changes.push_back({Kind::Elimination, cell, k, static_cast<int>(gone), 0});
            }
        }
    }
    return move;
}

// --- rules ---

bool BoardState::isConflict(int cell) const {
    // A cell outside the board reads as 0 and leaves here, before its peers are asked for. Givens
    // are tested like any other cell, so a given that clashes with an entry is reported too.
    const int number = getNumber(cell);
    if (number == 0) {
        return false;
    }
    for (const std::uint8_t peer : getShape().getPeers(cell)) {
        if (cells_[peer].number == number) {
            return true;
        }
    }
    return false;
}

bool BoardState::hasConflict() const {
    for (int cell = 0; cell < getCellCount(); ++cell) {
        if (isConflict(cell)) {
            return true;
        }
    }
    return false;
}

bool BoardState::isWrong(int cell) const {
    return hasAnswer_ && getNumber(cell) != 0 && getNumber(cell) != getAnswer(cell);
}

bool BoardState::isMistake(int cell, bool checkAnswer) const {
    // With the answer in use, a clash alone is no mistake: if a right 5 and a wrong 5 share a row,
    // only the wrong one counts. Without it, both do.
    return checkAnswer && hasAnswer_ ? isWrong(cell) : isConflict(cell);
}

// A number held by several peers sets its bit once: peers with 1, 4 and 4 give 0b1001.
unsigned BoardState::getPeerNumbers(int cell) const {
    unsigned seen = 0;
    if (!isCell(cell)) {
        return seen;
    }
    for (const std::uint8_t peer : getShape().getPeers(cell)) {
        if (cells_[peer].number != 0) {
            seen |= CandidateBits::bitOf(cells_[peer].number);
        }
    }
    return seen;
}

unsigned BoardState::getCandidates(int cell) const {
    if (!isCell(cell) || getNumber(cell) != 0) {
        return 0;
    }
    // On a 4x4 board with 1 and 4 among the peers and 2 eliminated, 0b1111 loses 0b1001 and then
    // 0b0010, leaving 0b0100, the number 3. Notes play no part in this.
    return fullMask() & ~getPeerNumbers(cell) & ~getEliminated(cell);
}

std::vector<int> BoardState::getRemainingCounts() const {
    // Each number belongs on the board as many times as the side is long. Givens and entries both
    // count down, so ten 5s on a 9x9 board give -1 for 5.
    std::vector<int> counts(static_cast<size_t>(getSide()), getSide());
    for (const Cell& cell : cells_) {
        if (cell.number != 0) {
            --counts[cell.number - 1];
        }
    }
    return counts;
}

bool BoardState::isFilled() const {
    // all_of is true for an empty range, so without the first test a board with no cells would
    // count as filled, and then as solved.
    return !cells_.empty() &&
           std::all_of(cells_.begin(), cells_.end(), [](const Cell& c) { return c.number != 0; });
}

bool BoardState::isSolved() const {
    if (!isFilled()) {
        return false;
    }
    // A known answer is the sole measure: another filling without conflicts does not count as
    // solved when it differs from the answer.
    if (!hasAnswer_) {
        return !hasConflict();
    }
    return std::all_of(cells_.begin(), cells_.end(),
                       [](const Cell& c) { return c.number == c.answer; });
}

bool BoardState::hasEntries() const {
    return std::any_of(cells_.begin(), cells_.end(),
                       [](const Cell& c) { return !c.given && c.number != 0; });
}

bool BoardState::hasPlayerWork() const {
    return std::any_of(cells_.begin(), cells_.end(), [](const Cell& c) {
        // Hint notes and hint eliminations count as work too, since they also set bits in `notes`
        // and `eliminated`.
        return (!c.given && c.number != 0) || c.notes != 0 || c.eliminated != 0;
    });
}

std::vector<int> BoardState::getGivens() const {
    std::vector<int> givens;
    givens.reserve(cells_.size());
    for (const Cell& cell : cells_) {
        givens.push_back(cell.given ? cell.number : 0);
    }
    return givens;
}

// The shape is left out because it follows from the mode. Cells compare in full, so two boards
// with equal numbers differ if a note belongs to the player on one and to a hint on the other.
bool BoardState::operator==(const BoardState& other) const {
    return mode_ == other.mode_ && hasAnswer_ == other.hasAnswer_ && cells_ == other.cells_;
}
