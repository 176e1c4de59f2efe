/*
 * Turns the texts kept by GameData into the board the play screen opens, and back. A saved text is
 * parsed, its mode and level are checked, and only then is the board read with its notes, history
 * and redo; whatever fails on the way falls back to a puzzle without progress. The class holds no
 * state of its own, so GameData is what its calls share.
 */
#include "play/GameStore.h"

#include <optional>

#include "core/StepFinder.h"
#include "data/GameCode.h"
#include "data/GameData.h"
#include "data/SavedGame.h"
#include "engine/base/Log.h"

StoredGame GameStore::readLevelGame(SUDOKU_MODE mode) {
    GameData* data = GameData::getInstance();
    const std::string saved = data->getUnfinishedGame(mode);
    std::optional<SavedGame> game = saved.empty() ? std::nullopt : SavedGame::parse(saved);
    if (!saved.empty() && !game) {
        cw::logWarning("GameLayer: damaged saved game dropped: %s", saved.c_str());
    }
    bool dropped = false;
    // A save that names another mode can't lend its difficulty or level to this one, so both go
    // back to the start of the easy list.
    if (game && game->mode != static_cast<int>(mode)) {
        cw::logWarning("GameLayer: saved game of mode %d dropped", game->mode);
        game->difficulty = DIFFICULTY_EASY;
        game->level = 0;
        dropped = true;
    } else if (const int count = game ? GameData::getLevelCount(mode, game->difficulty) : 0;
               game && (game->level < 0 || game->level >= count)) {
        // Levels count from 0: in a list of 50, level 49 still fits, while 50 leads to level 0 of
        // the same difficulty.
        cw::log("GameLayer: saved game of level %d outside the list's %d levels, dropped",
                game->level, count);
        game->level = 0;
        dropped = true;
    }
    // Dropped saves pass here too, with their corrected values, so the store and the board opened
    // below agree on list and level.
    if (game) {
        data->setSudokuDifficulty(game->difficulty);
        data->setCurLevel(game->level);
    }
    if (game && !dropped) {
        if (std::optional<StoredGame> stored = StoredGame::read(
                mode, {saved, data->getUnfinishedNotes(mode), data->getUnfinishedHistory(mode),
                       data->getUnfinishedRedo(mode)})) {
            return *stored;
        }
        // The board is lost: the level starts over rather than showing nothing.
        cw::logWarning("GameLayer: saved board unreadable, level %d starts over", game->level);
    }
    StoredGame fresh;
    fresh.game.mode = mode;
    fresh.game.difficulty = game ? game->difficulty : data->getSudokuDifficulty();
    fresh.game.level = game ? game->level : data->getCurLevel();
    const std::string board = data->getSudokuPuzzle(mode, fresh.game.difficulty, fresh.game.level);
    if (board.empty()) {
        cw::log("GameLayer: no puzzle for mode %d, difficulty %d, level %d", static_cast<int>(mode),
                static_cast<int>(fresh.game.difficulty), fresh.game.level);
    }
    fresh.state = BoardState::fromData(board, mode);
    return fresh;
}

StoredGame GameStore::readOwnGame(SUDOKU_MODE mode, const std::string& puzzle,
                                  const std::string& moves) {
    const GameData::OwnGame saved = GameData::getInstance()->getOwnGame(mode);
    StoredGame own;
    own.game.mode = mode;
    own.state = BoardState::fromData(puzzle, mode);
    if (!moves.empty()) {
        const std::string n = std::to_string(own.state.getSide());
        // The parser takes a whole code, so the moves go behind a blank grid of the board's size:
        // for side 9 and 81 cells, "9x9 ", 81 zeros, a space, the moves.
        const std::optional<GameCode> code = GameCode::parse(
            n + "x" + n + " " + std::string(static_cast<size_t>(own.state.getCellCount()), '0') +
            " " + moves);
        if (!code) {
            cw::logWarning("GameLayer: the code's moves do not fit the board, dropped");
            return own;
        }
        for (const auto& [cell, number] : code->moves) {
            // An empty result from apply adds no undo entry, so undo gets no blank steps.
            const BoardState::Move back = own.state.apply(own.state.placeMove(cell, number, false));
            if (!back.empty()) {
                own.undo.push_back(back.inverse());
            }
        }
    } else {
        const std::optional<StoredGame> stored =
            StoredGame::read(mode, {saved.text, saved.notes, saved.history, saved.redo});
        if (stored && stored->state.getGivens() == own.state.getGivens()) {
            return *stored;
        }
    }
    return own;
}

bool GameStore::ownGameDiffers(SUDOKU_MODE mode, const std::string& puzzle) {
    const std::optional<SavedGame> game =
        SavedGame::parse(GameData::getInstance()->getOwnGame(mode).text);
    // Both puzzles go through BoardState, so only givens are compared and the player's own entries
    // don't count. An unreadable save gives false.
    return game && game->mode == static_cast<int>(mode) &&
           BoardState::fromData(game->board, mode).getGivens() !=
               BoardState::fromData(puzzle, mode).getGivens();
}

void GameStore::write(SUDOKU_MODE mode, bool own, const StoredGame* game) {
    GameData* data = GameData::getInstance();
    // Null becomes empty texts: a typed puzzle's save is overwritten with them, a level's save is
    // removed.
    const StoredGame::Texts texts = game != nullptr ? game->write() : StoredGame::Texts{};
    if (own) {
        data->saveOwnGame(mode, {texts.text, texts.notes, texts.history, texts.redo});
    } else if (texts.text.empty()) {
        data->removeUnfinishedGame(mode);
    } else {
        data->saveUnfinishedGame(mode, texts.text, texts.notes, texts.history, texts.redo);
    }
}

SUDOKU_DIFFICULTY GameStore::difficultyOf(const std::string& puzzle, SUDOKU_MODE mode) {
    // Tiers 2 and 3 are both hard; 4 and up is evil.
    const int tier = StepFinder::rate(BoardState::fromData(puzzle, mode).gridString(), mode).tier;
    if (tier <= 0) {
        return DIFFICULTY_EASY;
    }
    if (tier == 1) {
        return DIFFICULTY_MEDIUM;
    }
    return tier <= 3 ? DIFFICULTY_HARD : DIFFICULTY_EVIL;
}
