// The saved game as the store keeps it: the seven-field text, its notes, its undo history and
// its marks. The input holds the four texts separated by 0xFF bytes. A text that reads writes
// a text that reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/BoardState.h"
#include "core/MoveHistory.h"
#include "core/SudokuShape.h"
#include "core/ZnTools.h"
#include "data/SavedGame.h"
#include "data/UnfinishedGameExtras.h"
#include "fuzz/FuzzSupport.h"

// The first text sets the scene for the rest: its mode gives the shape, and its board is what the
// history and the marks are parsed against. A text that does not parse is an ordinary result and
// is skipped; only a failed round trip ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::vector<std::string> parts =
        ZnTools::znSplit(std::string(reinterpret_cast<const char*>(data), size), "\xFF");
    const std::string text = parts.empty() ? std::string() : parts[0];

    const std::optional<SavedGame> game = SavedGame::parse(text);
    int mode = MODE_9X9;
    BoardState board;
    if (game) {
        const std::string written = game->format();
        // The input itself need not equal the written text. What must hold is that writing,
        // reading and writing again gives the same text.
        const std::optional<SavedGame> again = SavedGame::parse(written);
        if (!again || again->format() != written) {
            fuzz::finding("a saved game does not read back as written");
        }
        (void)game->hasReadableBoard();
        // The mode comes out of the text, so only 0 to 3 may reach fromData() and forMode(). With
        // a mode of 7, say, the 9x9 default stays.
        if (game->mode >= 0 && game->mode < 4) {
            mode = game->mode;
            board = BoardState::fromData(game->board, mode);
        }
    }
    const SudokuShape& shape = SudokuShape::forMode(mode);
    // A board with no side is replaced by one built for the mode, so the board and the shape agree
    // in the steps below.
    if (board.getSide() == 0) {
        board = BoardState(mode);
    }

    if (parts.size() > 1) {
        std::vector<uint32_t> masks;
        if (UnfinishedGameExtras::parseNotes(parts[1], shape.getCellCount(), shape.getSide(),
                                             masks)) {
            std::vector<uint32_t> again;
            // Notes are compared as masks, cell by cell, and not as text.
            if (!UnfinishedGameExtras::parseNotes(UnfinishedGameExtras::formatNotes(masks),
                                                  shape.getCellCount(), shape.getSide(), again) ||
                again != masks) {
                fuzz::finding("notes do not read back as written");
            }
        }
    }
    if (parts.size() > 2) {
        MoveHistory::Moves moves;
        if (MoveHistory::parse(parts[2], board, moves)) {
            const std::string written = MoveHistory::format(moves);
            MoveHistory::Moves again;
            if (!MoveHistory::parse(written, board, again) ||
                MoveHistory::format(again) != written) {
                fuzz::finding("an undo history does not read back as written");
            }
        }
    }
    if (parts.size() > 3) {
        // Marks are parsed into a copy, so that the second parse also starts from the unmarked
        // board. Starting from the marked one could hide a mark lost in writing.
        BoardState marked = board;
        if (UnfinishedGameExtras::parseMarks(parts[3], marked)) {
            const std::string written = UnfinishedGameExtras::formatMarks(marked);
            BoardState again = board;
            if (!UnfinishedGameExtras::parseMarks(written, again) ||
                UnfinishedGameExtras::formatMarks(again) != written) {
                fuzz::finding("the marks do not read back as written");
            }
        }
    }
    return 0;
}
