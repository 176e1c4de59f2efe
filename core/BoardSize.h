// The board sizes of the game, one row each. A row's `mode` is its storage index: settings
// keys, statistics, saved games and level lists are stored under it, so a row is never
// renumbered; a new size takes the next free index and picks its place on screen with
// `displayOrder`.
#pragma once

#include <array>
#include <span>
#include <string_view>

// Storage index of a board size (the rows of BoardSize::all()). Holds any int, so a value read
// from outside can be checked with BoardSize::find before it is used.
enum SUDOKU_MODE : int {
    MODE_4X4 = 0,
    MODE_6X6 = 1,
    MODE_9X9 = 2,
    MODE_12X12 = 3,
};

struct BoardSize {
    static constexpr int DIFFICULTIES = 4;
    // The size a first start, an unreadable stored size and a screen with no size open on.
    static constexpr SUDOKU_MODE DEFAULT_MODE = MODE_9X9;

    // How the level generator makes this board's lists.
    struct Generator {
        bool symmetric;  // givens taken away in pairs mirrored through the centre
        int hintedUpTo;  // lists up to this difficulty are solved by the hints alone; -1 none
        int uniqueFrom;  // lists from this difficulty on keep a unique puzzle at each removal
        int easyGivens;  // an easy list's first band keeps easyGivens + [0, easySpread) givens
        int easySpread;
        int mediumMaxGivens;  // at most this many givens on a medium list; 0 no bound
        bool tierBands;       // band k of a list holds puzzles whose hardest step is of tier k
        // Where each band of a list begins, in hundredths of the list, ending with 100.
        std::span<const int> bands;
        std::span<const int> evilBands;  // the evil list's; empty: `bands`
    };

    SUDOKU_MODE mode;
    const char* name;      // "9x9": scripts, tools and logs
    const char* titleKey;  // string key of the size's button and tab text
    int side;
    int groupWidth;
    int groupHeight;
    int displayOrder;  // place among the sizes on the menu, the size chooser and the tabs
    // Level files are levels/<levelPrefix><difficulty>_<file>.kqdat; 0 levels: no such list.
    const char* levelPrefix;
    std::array<int, DIFFICULTIES> levelCounts;
    int noteColumns;  // the notes of a cell: noteColumns across, noteRows down
    int noteRows;
    // Raw generator files (orig_data) number their lists from this difficulty, and hold the
    // puzzle alone (not the solution and a pattern) when rawPuzzleOnly.
    int rawDifficultyBase;
    bool rawPuzzleOnly;
    Generator generator;
    const char* helpExample;  // the help screen's example board, as a data string
    const char* digitRange;   // the symbols it uses, "1~9"

    static constexpr int count();
    // The row of a storage index; null for any other value.
    static constexpr const BoardSize* find(int mode);
    // The row named "4x4", "12x12" and so on; null when none is.
    static constexpr const BoardSize* named(std::string_view name);
    // Every row, by storage index.
    static constexpr std::span<const BoardSize> all();
    // Every row in display order.
    static std::span<const BoardSize* const> shown();
    // The number of difficulties with levels (the lists run from easy on).
    [[nodiscard]] constexpr int getDifficultyCount() const;
    [[nodiscard]] constexpr int getLevelCount(int difficulty) const {
        return difficulty >= 0 && difficulty < DIFFICULTIES ? levelCounts[difficulty] : 0;
    }
    [[nodiscard]] std::span<const int> getBands(int difficulty) const {
        return difficulty == DIFFICULTIES - 1 && !generator.evilBands.empty() ? generator.evilBands
                                                                              : generator.bands;
    }
};

namespace board_size_detail {

inline constexpr int kOneBand[] = {0, 100};
inline constexpr int kTierBands[] = {0, 25, 50, 75, 90, 100};
inline constexpr int kEvilBands[] = {0, 50, 90, 100};

inline constexpr BoardSize kRows[] = {
    {.mode = MODE_4X4,
     .name = "4x4",
     .titleKey = "btn_sudoku4",
     .side = 4,
     .groupWidth = 2,
     .groupHeight = 2,
     .displayOrder = 0,
     .levelPrefix = "sudoku_4x4_",
     .levelCounts = {40, 0, 0, 0},
     .noteColumns = 2,
     .noteRows = 2,
     .rawDifficultyBase = 0,
     .rawPuzzleOnly = false,
     .generator = {.symmetric = false,
                   .hintedUpTo = 3,
                   .uniqueFrom = 2,
                   .easyGivens = 4,
                   .easySpread = 5,
                   .mediumMaxGivens = 0,
                   .tierBands = false,
                   .bands = kOneBand,
                   .evilBands = {}},
     .helpExample = "0#4030030024030124#4231134224133124",
     .digitRange = "1~4"},
    {.mode = MODE_6X6,
     .name = "6x6",
     .titleKey = "btn_sudoku6",
     .side = 6,
     .groupWidth = 3,
     .groupHeight = 2,
     .displayOrder = 1,
     .levelPrefix = "sudoku_6x6_",
     .levelCounts = {400, 400, 320, 160},
     .noteColumns = 3,
     .noteRows = 2,
     .rawDifficultyBase = 0,
     .rawPuzzleOnly = false,
     .generator = {.symmetric = false,
                   .hintedUpTo = 1,
                   .uniqueFrom = 2,
                   .easyGivens = 14,
                   .easySpread = 5,
                   .mediumMaxGivens = 13,
                   .tierBands = false,
                   .bands = kOneBand,
                   .evilBands = {}},
     .helpExample = "0#300012421000003165516200000521150004#"
                    "365412421356243165516243634521152634",
     .digitRange = "1~6"},
    {.mode = MODE_9X9,
     .name = "9x9",
     .titleKey = "btn_sudoku9",
     .side = 9,
     .groupWidth = 3,
     .groupHeight = 3,
     .displayOrder = 2,
     .levelPrefix = "sudoku_9x9_",
     .levelCounts = {2000, 2000, 2000, 2000},
     .noteColumns = 3,
     .noteRows = 3,
     .rawDifficultyBase = 1,
     .rawPuzzleOnly = false,
     .generator = {.symmetric = true,
                   .hintedUpTo = 1,
                   .uniqueFrom = 2,
                   .easyGivens = 34,
                   .easySpread = 6,
                   .mediumMaxGivens = 31,
                   .tierBands = false,
                   .bands = kOneBand,
                   .evilBands = kEvilBands},
     .helpExample =
         "0#008045632500010704640203015200504009094178250700906003160407028805060007473890500#"
         "918745632532619784647283915286534179394178256751926843169457328825361497473892561",
     .digitRange = "1~9"},
    {.mode = MODE_12X12,
     .name = "12x12",
     .titleKey = "btn_sudoku12",
     .side = 12,
     .groupWidth = 4,
     .groupHeight = 3,
     .displayOrder = 3,
     .levelPrefix = "sudoku_12x12_",
     .levelCounts = {2000, 0, 0, 0},
     .noteColumns = 4,
     .noteRows = 3,
     .rawDifficultyBase = 0,
     .rawPuzzleOnly = true,
     .generator = {.symmetric = false,
                   .hintedUpTo = -1,
                   .uniqueFrom = 4,
                   .easyGivens = 50,
                   .easySpread = 20,
                   .mediumMaxGivens = 0,
                   .tierBands = true,
                   .bands = kTierBands,
                   .evilBands = {}},
     .helpExample =
         "12#00102C00A5707900040002C0C3007009000620046000C000009000003B02000003B00047410002A0000"
         "080B300000600000C0001200B5000100300BC0C70009000210849002A0300#B4162C38A57979A5B41682C"
         "3C3827A59B4162B346187C95A6791A5C43B82A5C893B26147416732AB5C9882B3597C16A49A5C4861273"
         "B562A174398BC3C7B86954A211849CB2A7365",
     .digitRange = "1~9,A,B,C"},
};

constexpr bool rowsInStorageOrder() {
    for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i) {
        if (kRows[i].mode != i) {
            return false;
        }
    }
    return true;
}
static_assert(rowsInStorageOrder(), "row i of the size table has storage index i");

}  // namespace board_size_detail

constexpr int BoardSize::count() { return static_cast<int>(std::size(board_size_detail::kRows)); }

constexpr std::span<const BoardSize> BoardSize::all() { return board_size_detail::kRows; }

constexpr const BoardSize* BoardSize::find(int mode) {
    return mode >= 0 && mode < count() ? &board_size_detail::kRows[mode] : nullptr;
}

constexpr const BoardSize* BoardSize::named(std::string_view name) {
    for (const BoardSize& row : board_size_detail::kRows) {
        if (name == row.name) {
            return &row;
        }
    }
    return nullptr;
}

constexpr int BoardSize::getDifficultyCount() const {
    int n = 0;
    while (n < DIFFICULTIES && levelCounts[n] > 0) {
        ++n;
    }
    return n;
}

// Number of board sizes.
constexpr int SUDOKU_MODE_COUNT = BoardSize::count();
