// Game codes: a round trip of every size with and without moves, the spellings a player may
// paste, and the texts that are not codes.
#include <gtest/gtest.h>

#include "data/GameCode.h"

namespace {

TEST(GameCode, FormatAndParseAgreeForEverySize) {
    for (SUDOKU_MODE mode : {MODE_4X4, MODE_6X6, MODE_9X9, MODE_12X12}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const int side = GameCode::sideOf(mode);
        GameCode code;
        code.mode = mode;
        code.givens.assign(static_cast<size_t>(side * side), 0);
        code.givens[0] = side;
        code.givens[static_cast<size_t>(side + 1)] = 1;
        for (bool withMoves : {false, true}) {
            code.moves.clear();
            if (withMoves) {
                code.moves = {{side * side - 1, 2}, {3, side}, {4, 0}};
            }
            const std::optional<GameCode> back = GameCode::parse(code.format());
            ASSERT_TRUE(back) << code.format();
            EXPECT_EQ(*back, code);
        }
    }
    EXPECT_EQ(GameCode::parse("4x4 4030030024030124 1.2,3.1")->format(),
              "4x4 4030030024030124 1.2,3.1");
}

TEST(GameCode, PastedSpellingsAndTextsThatAreNoCode) {
    const std::optional<GameCode> loose = GameCode::parse("\n 4X4\t4.3..3..24.3.124 \n");
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->gridText(), "4030030024030124");
    EXPECT_TRUE(loose->moves.empty());
    EXPECT_EQ(GameCode::parse("12x12 " + std::string(143, '0') + "c")->givens.back(), 12);

    for (const char* bad : {
             "",
             "4030030024030124",                // no size
             "5x5 0000000000000000000000000",   // no such board
             "4x4 403003002403012",             // short grid
             "4x4 4030030024030125",            // 5 on a 4x4 board
             "4x4 4030030024030124 0.1",        // a move on a given
             "4x4 4030030024030124 16.1",       // outside the board
             "4x4 4030030024030124 1.5",        // above the side
             "4x4 4030030024030124 1.-1",       // not a number
             "4x4 4030030024030124 1.2,",       // a move missing
             "4x4 4030030024030124 1.2 extra",  // trailing text
         }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(GameCode::parse(bad));
    }
}

// At most one move per cell, the last one counting; a list longer than the board is refused
// before it is read (a pasted code of a million moves).
TEST(GameCode, MovesAreBoundedByTheBoard) {
    const std::string grid = "4030030024030124";
    const std::optional<GameCode> twice = GameCode::parse("4x4 " + grid + " 1.2,3.1,1.4,1.0");
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->moves, (std::vector<std::pair<int, int>>{{1, 0}, {3, 1}}));

    std::string full;
    for (int i = 0; i < 16; ++i) {
        full += (i == 0 ? "" : ",") + std::string("1.1");
    }
    EXPECT_TRUE(GameCode::parse("4x4 " + grid + " " + full));
    EXPECT_FALSE(GameCode::parse("4x4 " + grid + " " + full + ",1.1"));

    std::string million;
    million.reserve(4'000'000);
    for (int i = 0; i < 1'000'000; ++i) {
        million += i == 0 ? "1.1" : ",1.1";
    }
    EXPECT_FALSE(GameCode::parse("9x9 " + std::string(81, '0') + " " + million));
}

// A code shared with a link is found on its own line; a text without one finds nothing.
TEST(GameCode, FoundOnALineOfASharedText) {
    const struct {
        const char* text;
        const char* grid;  // null: no code
    } cases[] = {
        {"4x4 4030030024030124", "4030030024030124"},
        {"4x4 4030030024030124\nhttps://www.cellwright.example/", "4030030024030124"},
        {"Try this one:\r\n4x4 4030030024030124 1.2\n", "4030030024030124"},
        {"https://www.cellwright.example/\n4X4 4.3..3..24.3.124", "4030030024030124"},
        {"https://www.cellwright.example/", nullptr},
        {"4x4 4030030024030124 https://www.cellwright.example/", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<GameCode> code = GameCode::findIn(c.text);
        ASSERT_EQ(code.has_value(), c.grid != nullptr);
        if (code) {
            EXPECT_EQ(code->gridText(), c.grid);
        }
    }
}

}  // namespace
