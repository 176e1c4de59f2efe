#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "core/HintLadder.h"
#include "core/SudokuDefines.h"
#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"
#include "core/ZnTools.h"

namespace {

std::vector<std::pair<std::string, std::string>> firstLevels(int n, int difficulty) {
    std::ifstream in(std::string(CW_SOURCE_DIR) + "/assets/levels/sudoku_" + std::to_string(n) +
                         "x" + std::to_string(n) + "_" + std::to_string(difficulty) + "_0.kqdat",
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& record : ZnTools::znSplit(text.str(), "-")) {
        const auto f = ZnTools::znSplit(SudokuUtils::encodeString(record), "#");
        if (f.size() == 3) {
            out.emplace_back(f[1], f[2]);
        }
    }
    return out;
}

// Keys stand for their texts: what a message is made of shows in it.
const HintWording& keysOnly(int mode) {
    static std::map<int, HintWording> wordings;
    auto it = wordings.find(mode);
    if (it == wordings.end()) {
        it = wordings
                 .emplace(mode,
                          HintWording(mode,
                                      [](const std::string& key) { return key + "(%s,%s,%s,%s)"; }))
                 .first;
    }
    return it->second;
}

int numberBit(int k) { return 1 << (k - 1); }

// A 9x9 easy level the expectations below are written for.
const std::pair<std::string, std::string> kEasyLevel = {
    "004130006761084930200009000026007005080425060500600320000200003047950281300041600",
    "894132576761584932235769148426397815183425769579618324918276453647953281352841697"};

}  // namespace

TEST(HintLadderTest, WrongNumbersThenWrongNotesComeFirst) {
    const auto [puzzle, answer] = kEasyLevel;
    HintLadder::Position p;
    p.mode = MODE_9X9;
    p.grid = puzzle;
    p.grid[0] = '9';  // the answer is 8
    p.answer = answer;
    p.notes.assign(81, 0);
    p.notes[1] = numberBit(5);  // the answer of cell 1 is 9: left out
    HintLadder wrong = HintLadder::find(p);
    EXPECT_EQ(wrong.getKind(), HintLadder::Kind::WRONG_NUMBER);
    EXPECT_FALSE(wrong.canShow());
    EXPECT_EQ(wrong.getFocusCell(), 0);
    EXPECT_EQ(wrong.getChange().erase, std::vector<int>{0});
    EXPECT_TRUE(wrong.getChange().place.empty());
    EXPECT_NE(wrong.getMessage(keysOnly(MODE_9X9)).find("hint_wrong("), std::string::npos);
    EXPECT_NE(wrong.getMessage(keysOnly(MODE_9X9)).find("hint_no_place("), std::string::npos);
    EXPECT_GE(wrong.getCells().size(), 2u);  // the wrong cell and the chain
    wrong.show();
    EXPECT_EQ(wrong.getRung(), 1);
    EXPECT_TRUE(wrong.getMarks().keys.empty());

    p.grid[0] = '0';
    const HintLadder notes = HintLadder::find(p);
    EXPECT_EQ(notes.getKind(), HintLadder::Kind::WRONG_NOTES);
    EXPECT_EQ(notes.getFocusCell(), 1);
    EXPECT_EQ(notes.getChange().addNotes, (std::vector<std::pair<int, int>>{{1, 9}}));
    EXPECT_EQ(notes.getMessage(keysOnly(MODE_9X9)), "hint_notes_wrong(hint_cell(1,2,,),,,)");
    // The second rung shows what the cell can hold (its row, column and box leave 5 and 9).
    HintLadder shown = notes;
    ASSERT_TRUE(shown.canShow());
    shown.show();
    EXPECT_EQ(shown.getMarks().keys, (std::vector<std::pair<int, int>>{{1, 5}, {1, 9}}));
    EXPECT_NE(shown.getMessage(keysOnly(MODE_9X9))
                  .find("hint_notes_candidates(hint_cell(1,2,,),5hint_list_and(,,,)9,,)"),
              std::string::npos);
    // An earlier hint's elimination is not offered again.
    p.eliminated = {{1, 5}};
    HintLadder left = HintLadder::find(p);
    left.show();
    EXPECT_EQ(left.getMarks().keys, (std::vector<std::pair<int, int>>{{1, 9}}));
    p.eliminated.clear();

    // A note of a number the row holds: named, its clash framed, and taken away; the answer
    // is not said.
    p.notes[1] = numberBit(9) | numberBit(4);
    const HintLadder held = HintLadder::find(p);
    EXPECT_EQ(held.getKind(), HintLadder::Kind::WRONG_NOTES);
    EXPECT_FALSE(held.canShow());
    EXPECT_EQ(held.getMessage(keysOnly(MODE_9X9)),
              "hint_note_held(hint_cell(1,2,,),4,hint_row(1,,,),4)");
    EXPECT_EQ(held.getCells(), (std::vector<int>{1, 2}));
    EXPECT_EQ(held.getChange().removeNotes, (std::vector<std::pair<int, int>>{{1, 4}}));
    EXPECT_TRUE(held.getChange().addNotes.empty());

    p.notes[1] = numberBit(9);
    EXPECT_EQ(HintLadder::find(p).getKind(), HintLadder::Kind::STEP);
    p.grid = answer;
    EXPECT_EQ(HintLadder::find(p).getKind(), HintLadder::Kind::NONE);
}

// The ladder as the play screen uses it, from the start to the answer: look, show, apply.
// Eliminations take away the player's notes and stay taken away for the next hint, so every
// hint is a new step, and none needs a reveal.
TEST(HintLadderTest, ClimbingEveryHintSolvesTheLevel) {
    for (const auto& [n, difficulty] : std::vector<std::pair<int, int>>{
             {6, DIFFICULTY_EVIL}, {9, DIFFICULTY_EVIL}, {12, DIFFICULTY_EASY}}) {
        const int mode = n == 6 ? MODE_6X6 : n == 9 ? MODE_9X9 : MODE_12X12;
        SCOPED_TRACE(n);
        const auto [puzzle, answer] = firstLevels(n, difficulty).at(3);
        HintLadder::Position p;
        p.mode = mode;
        p.grid = puzzle;
        p.answer = answer;
        // Every possible note written everywhere, and taken out of the peers of each number
        // placed.
        const SudokuShape& shape = SudokuShape::forMode(mode);
        p.notes.assign(n * n, 0);
        for (int c = 0; c < n * n; ++c) {
            p.notes[c] = puzzle[c] == '0' ? (1 << n) - 1 : 0;
            for (int peer : shape.getPeers(c)) {
                const int v = SudokuUtils::convertSudokuCharToNum(puzzle[peer]);
                p.notes[c] &= v > 0 ? ~numberBit(v) : ~0;
            }
        }
        int eliminations = 0;
        for (int hint = 0; hint < n * n * n && p.grid != answer; ++hint) {
            HintLadder ladder = HintLadder::find(p);
            ASSERT_EQ(ladder.getKind(), HintLadder::Kind::STEP);
            ASSERT_TRUE(ladder.canShow());
            EXPECT_TRUE(ladder.getMarks().keys.empty());
            const std::string look = ladder.getMessage(keysOnly(mode));
            ladder.show();
            ASSERT_EQ(ladder.getRung(), 2);
            EXPECT_NE(ladder.getMessage(keysOnly(mode)), look);
            EXPECT_FALSE(ladder.getMarks().keys.empty());
            const HintLadder::Change& change = ladder.getChange();
            ASSERT_TRUE(change.place.size() == 1 || !change.eliminate.empty());
            for (const auto& [cell, number] : change.place) {
                ASSERT_EQ(SudokuUtils::convertSudokuCharToNum(answer[cell]), number);
                p.grid[cell] = answer[cell];
                p.notes[cell] = 0;
                for (int peer : shape.getPeers(cell)) {
                    p.notes[peer] &= ~numberBit(number);
                }
            }
            EXPECT_EQ(change.removeNotes.size(), change.eliminate.size());
            for (const auto& [cell, number] : change.removeNotes) {
                ASSERT_NE(SudokuUtils::convertSudokuCharToNum(answer[cell]), number);
                p.notes[cell] &= ~numberBit(number);
            }
            eliminations += static_cast<int>(change.eliminate.size());
            p.eliminated.insert(p.eliminated.end(), change.eliminate.begin(),
                                change.eliminate.end());
        }
        EXPECT_EQ(p.grid, answer);
        if (n != 12) {
            EXPECT_GT(eliminations, 0);  // the evil lists need more than singles
        }
    }
}

TEST(HintLadderTest, TypedBoards) {
    HintLadder::Position p;
    p.mode = MODE_9X9;
    // No answer and no logic: a reveal of the selected cell from the board's first solution.
    p.grid = std::string(81, '0');
    p.selected = 40;
    const HintLadder open = HintLadder::find(p);
    EXPECT_EQ(open.getKind(), HintLadder::Kind::NO_STEP);
    ASSERT_EQ(open.getChange().place.size(), 1u);
    EXPECT_EQ(open.getChange().place[0].first, 40);
    EXPECT_GE(open.getChange().place[0].second, 1);
    EXPECT_EQ(open.getMessage(keysOnly(MODE_9X9)), "hint_no_step(,,,)");

    // Two 5s in a row: no solution.
    p.grid[0] = '5';
    p.grid[8] = '5';
    const HintLadder clash = HintLadder::find(p);
    EXPECT_EQ(clash.getKind(), HintLadder::Kind::NO_SOLUTION);
    EXPECT_TRUE(clash.getChange().place.empty());
    EXPECT_EQ(clash.getMessage(keysOnly(MODE_9X9)), "str_no_answer(,,,)");

    // A typed puzzle with one solution reasons from its numbers: no mistakes without an answer.
    const auto [puzzle, answer] = firstLevels(9, DIFFICULTY_HARD).at(0);
    p.grid = puzzle;
    p.selected = -1;
    const HintLadder typed = HintLadder::find(p);
    ASSERT_EQ(typed.getKind(), HintLadder::Kind::STEP);
    for (const auto& [cell, number] : typed.getChange().place) {
        EXPECT_EQ(SudokuUtils::convertSudokuCharToNum(answer[cell]), number);
    }
    for (const auto& [cell, number] : typed.getChange().eliminate) {
        EXPECT_NE(SudokuUtils::convertSudokuCharToNum(answer[cell]), number);
    }

    // A remembered elimination of the answer is not believed.
    HintLadder::Position play;
    play.mode = MODE_4X4;
    play.grid = "4030030024030124";
    play.answer = "4231134224133124";
    play.eliminated = {{1, 2}};  // cell 1 is a 2
    const HintLadder ladder = HintLadder::find(play);
    ASSERT_EQ(ladder.getKind(), HintLadder::Kind::STEP);
    for (const auto& [cell, number] : ladder.getChange().place) {
        EXPECT_EQ(SudokuUtils::convertSudokuCharToNum(play.answer[cell]), number);
    }
    play.mode = 9;
    EXPECT_EQ(HintLadder::find(play).getKind(), HintLadder::Kind::NO_SOLUTION);
}
