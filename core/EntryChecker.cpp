/*
 * Compares a board with its answer and returns at most one problem. Notes are looked at only when
 * findWrongEntries() gives nothing. Otherwise check() blanks the wrong cells, lets explain() look
 * for a proof against each wrong number on that reduced board, and keeps the best ranked result.
 * explain() tries a direct clash first and follows singles only when there is none.
 */
#include "core/EntryChecker.h"

#include "core/PuzzleGrader.h"
#include "core/SinglesChain.h"
#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"

std::vector<int> EntryChecker::findWrongEntries(const std::string& board,
                                                const std::string& answer) {
    std::vector<int> wrong;
    if (board.size() != answer.size()) {
        return wrong;
    }
    for (size_t c = 0; c < board.size(); ++c) {
        const int v = SudokuUtils::convertSudokuCharToNum(board[c]);
        // The range runs to 12 whatever the board's side, so a number too large for the mode is
        // still reported as wrong; explain() then gives it no reason.
        if (v >= 1 && v <= 12 && board[c] != answer[c]) {
            wrong.push_back(static_cast<int>(c));
        }
    }
    return wrong;
}

std::optional<EntryProblem> EntryChecker::check(const std::string& board, const std::string& answer,
                                                int mode, const std::vector<int>& notes,
                                                int prefer) {
    const SudokuShape& shape = SudokuShape::forMode(mode);
    const int cells = shape.getCellCount();
    const int n = shape.getSide();
    if (cells == 0 || static_cast<int>(board.size()) != cells ||
        static_cast<int>(answer.size()) != cells) {
        return std::nullopt;
    }
    const std::vector<int> wrong = findWrongEntries(board, answer);
    if (wrong.empty()) {
        // This loop covers the whole board before the next one starts, so a clashing note in the
        // last cell comes before a left-out number in the first.
        for (int c = 0; c < cells && c < static_cast<int>(notes.size()); ++c) {
            const int v = SudokuUtils::convertSudokuCharToNum(board[c]);
            const int mask = notes[c] & shape.getFullMask();
            if ((v >= 1 && v <= n) || mask == 0) {
                continue;
            }
            for (int kind = 0; kind < 3; ++kind) {
                const int unit = shape.getCellUnit(c, static_cast<SudokuShape::UnitKind>(kind));
                for (int p : shape.getUnitCells(unit)) {
                    const int held = SudokuUtils::convertSudokuCharToNum(board[p]);
                    // Notes 1 and 3 make mask 5; a 3 held in the same unit tests 1 << 2 = 4, which
                    // is set, so that note is reported.
                    if (p != c && held >= 1 && held <= n && (mask & (1 << (held - 1))) != 0) {
                        EntryProblem problem;
                        problem.cell = c;
                        problem.number = held;
                        problem.isNote = true;
                        problem.clashCell = p;
                        problem.clashUnit = unit;
                        return problem;
                    }
                }
            }
        }
        for (int c = 0; c < cells && c < static_cast<int>(notes.size()); ++c) {
            const int v = SudokuUtils::convertSudokuCharToNum(board[c]);
            const int truth = SudokuUtils::convertSudokuCharToNum(answer[c]);
            const int mask = notes[c] & shape.getFullMask();
            // Cells without notes are passed over. With answer 5, notes 1 and 3 (mask 5) lack bit
            // 16, so 5 is reported as left out.
            if ((v < 1 || v > n) && mask != 0 && truth >= 1 && truth <= n &&
                (mask & (1 << (truth - 1))) == 0) {
                EntryProblem p;
                p.cell = c;
                p.number = truth;
                p.isNote = true;
                return p;
            }
        }
        return std::nullopt;
    }
    // The board without its wrong numbers agrees with the answer: reason from it.
    std::string right = board;
    // All wrong cells are blanked together, so no proof rests on another wrong number.
    for (int c : wrong) {
        right[c] = '0';
    }
    for (char& ch : right) {
        const int v = SudokuUtils::convertSudokuCharToNum(ch);
        if (v < 1 || v > n) {
            ch = '0';
        }
    }
    PuzzleGrader base(mode);
    const bool loaded = base.setPuzzle(right);
    // Of the wrong numbers, the one with the shortest proof: a clash, then the shortest chain
    // of singles (on the board without the other wrong numbers), then a longer search; the
    // preferred cell among equals.
    std::optional<EntryProblem> best;
    // A clash ranks 0, a chain of three placements 3, and a number without proof 1000, behind the
    // others.
    auto rank = [](const EntryProblem& e) {
        return e.clashCell >= 0 ? 0 : e.chain.empty() ? 1000 : static_cast<int>(e.chain.size());
    };
    for (int cell : wrong) {
        EntryProblem p = explain(shape, right, base, loaded, cell,
                                 SudokuUtils::convertSudokuCharToNum(board[cell]));
        // The cells come in ascending order and a tie replaces the best only for the preferred
        // cell, so otherwise the lowest cell stays.
        if (!best || rank(p) < rank(*best) || (rank(p) == rank(*best) && cell == prefer)) {
            best = std::move(p);
        }
    }
    return best;
}

EntryProblem EntryChecker::explain(const SudokuShape& shape, const std::string& right,
                                   const PuzzleGrader& base, bool loaded, int cell, int number) {
    const int n = shape.getSide();
    EntryProblem p;
    p.cell = cell;
    p.number = number;
    if (p.number > n) {
        return p;
    }
    for (int kind = 0; kind < 3; ++kind) {
        const int unit = shape.getCellUnit(p.cell, static_cast<SudokuShape::UnitKind>(kind));
        for (int c : shape.getUnitCells(unit)) {
            if (c != p.cell && SudokuUtils::convertSudokuCharToNum(right[c]) == p.number) {
                p.clashCell = c;
                p.clashUnit = unit;
                p.reason = EntryProblem::Reason::CLASH;
                return p;
            }
        }
    }
    // Without a loaded board there is nothing to follow singles on, so only a clash could have
    // been shown.
    if (!loaded) {
        return p;
    }
    // A few placements first; else the singles followed to the end (the search's
    // contradiction, told as the placements it needs).
    SinglesChain chain(base);
    EntryProblem::Reason reason = EntryProblem::Reason::CHAIN;
    // The first try has a limit of 4 * 4 = 16, wider than the reason itself, because a
    // contradiction may need only some of the placements followed. One explained by 3 placements
    // is kept as CHAIN; one that needs 6 is followed again with the larger limit and told as
    // SEARCH.
    if (!chain.follow(p.cell, p.number, 4 * MAX_REASON_STEPS) ||
        static_cast<int>(chain.explainContradiction().size()) > MAX_REASON_STEPS) {
        reason = EntryProblem::Reason::SEARCH;
        if (!chain.follow(p.cell, p.number, shape.getCellCount())) {
            // The reason is still NONE and the chain empty here, which ranks the number last.
            return p;
        }
    }
    const std::vector<SinglesChain::Step> steps = chain.explainContradiction();
    // The three lists grow together, one entry per placement; trialLinks() uses the causes only
    // when their count matches the chain's.
    for (const SinglesChain::Step& s : steps) {
        p.chain.emplace_back(s.cell, s.number);
        p.chainUnits.push_back(s.unit);
        p.chainCauses.push_back(s.cause);
    }
    p.reason = reason;
    p.emptyCell = chain.getEmptyCell();
    p.emptyUnit = chain.getEmptyUnit();
    p.emptyNumber = chain.getEmptyNumber();
    return p;
}
