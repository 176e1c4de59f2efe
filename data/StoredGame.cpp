/*
 * Builds a board state with its move lists from four stored texts, and turns it back into them. In
 * read the saved-game text and its board must pass first, because notes, marks and both lists are
 * then read against the state made from that board.
 */
#include "data/StoredGame.h"

#include "data/UnfinishedGameExtras.h"
#include "engine/base/Log.h"

std::optional<StoredGame> StoredGame::read(int mode, const Texts& texts) {
    std::optional<SavedGame> game = SavedGame::parse(texts.text);
    if (!game || game->mode != mode || !game->hasReadableBoard()) {
        return std::nullopt;
    }
    StoredGame stored;
    stored.game = *game;
    stored.state = BoardState::fromData(game->board, mode);
    std::vector<uint32_t> masks;
    // Masks reach the board only after the whole text was accepted, one per cell in index order.
    if (UnfinishedGameExtras::parseNotes(texts.notes, stored.state.getCellCount(),
                                         stored.state.getSide(), masks)) {
        for (size_t i = 0; i < masks.size(); ++i) {
            stored.state.setNotes(static_cast<int>(i), masks[i], BoardState::Mark::Player);
        }
    } else {
        cw::log("StoredGame: saved notes damaged, dropped: %s", texts.notes.c_str());
    }
    if (!UnfinishedGameExtras::parseMarks(game->marks, stored.state)) {
        cw::log("StoredGame: saved marks damaged, dropped: %s", game->marks.c_str());
    }
    if (!MoveHistory::parse(texts.history, stored.state, stored.undo)) {
        cw::log("StoredGame: saved undo list damaged, dropped: %s", texts.history.c_str());
    }
    if (!MoveHistory::parse(texts.redo, stored.state, stored.redo)) {
        cw::log("StoredGame: saved redo list damaged, dropped: %s", texts.redo.c_str());
    }
    return stored;
}

StoredGame::Texts StoredGame::write() const {
    // Works on a copy, so the board and marks held in game may be out of date without harm.
    SavedGame out = game;
    out.board = state.toDataString();
    out.marks = UnfinishedGameExtras::formatMarks(state);
    std::vector<uint32_t> masks;
    for (int cell = 0; cell < state.getCellCount(); ++cell) {
        masks.push_back(state.getNotes(cell));
    }
    // The order must follow the members of Texts; all four are strings, so a swap would still
    // compile.
    return {out.format(), UnfinishedGameExtras::formatNotes(masks), MoveHistory::format(undo),
            MoveHistory::format(redo)};
}
