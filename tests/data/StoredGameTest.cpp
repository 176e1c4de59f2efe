/*
 * Checks that a game in progress survives being written to texts and read back, and that damage in
 * one part leaves the others readable. One test builds a state through moves, writes it and
 * compares what is read; the other reads hand-written texts and looks at undo size, notes and log.
 * The fixture captures the log, so a test can tell a silent read from one that reports a loss.
 */
#include <gtest/gtest.h>

#include "core/SudokuDefines.h"
#include "data/StoredGame.h"
#include "engine/base/Log.h"

namespace {

// 4 . 3 . / . 3 . . / 2 4 . 3 / . 1 2 4; cells 0, 2, 5, 8, 9, 11, 13, 14, 15 given.
const char* const kStoredBoard = "0#4030030024030124#4231134224133124#1010010011010111";

class StoredGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        cw::setLogQuiet(true);
        cw::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go before the fixture is destroyed.
        cw::setLogSink({});
        cw::setLogQuiet(false);
    }
    std::vector<std::string> log;
};

TEST_F(StoredGameTest, AGameWithEliminationsComesBackWhole) {
    StoredGame game;
    game.game.mode = MODE_4X4;
    game.game.level = 3;
    game.game.costTime = 75;
    game.state = BoardState::fromData(kStoredBoard, MODE_4X4);
    // Undo takes the inverses of moves already applied. The redo entry below is a forward move
    // that is not applied, so the written board does not show it.
    game.undo.push_back(game.state.apply(game.state.placeMove(1, 2, false)).inverse());
    game.undo.push_back(
        game.state.apply(game.state.eliminateMove({{3, 2}}, BoardState::Mark::Hint)).inverse());
    game.redo.push_back(game.state.noteMove(4, 1, true));
    const StoredGame::Texts texts = game.write();
    // Seven fields for earlier versions, the marks in an eighth.
    EXPECT_EQ(texts.text.rfind("0-0-3-75-0-0-0#4230030024030124#", 0), 0u) << texts.text;
    const std::optional<SavedGame> seven = SavedGame::parse(texts.text);
    ASSERT_TRUE(seven);
    EXPECT_TRUE(seven->hasReadableBoard());

    const std::optional<StoredGame> read = StoredGame::read(MODE_4X4, texts);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->state, game.state);
    EXPECT_EQ(read->state.getEliminationMark(3, 2), BoardState::Mark::Hint);
    // No note was entered in cell 3; striking 2 there brought in note 1 with the hint's mark,
    // which has to survive too.
    EXPECT_EQ(read->state.getNoteMark(3, 1), BoardState::Mark::Hint);
    EXPECT_EQ(read->undo, game.undo);
    EXPECT_EQ(read->redo, game.redo);
    EXPECT_TRUE(log.empty());
}

TEST_F(StoredGameTest, TextsOfEarlierVersionsAndDamageInOnePart) {
    struct Case {
        const char* what;
        StoredGame::Texts texts;
        size_t undo;
        unsigned notesOf3;
        const char* logged;
    };
    const std::string text = std::string("0-0-1-10-0-0-") + kStoredBoard;
    const Case cases[] = {
        {"seven fields, notes and history", {text, "3:3", "1.1.2.0,2.3.1.1", ""}, 2, 3, nullptr},
        {"a record on a given", {text, "", "1.0.1.4,1.1.2.0", ""}, 1, 0, "on givens dropped"},
        {"damaged notes", {text, "3:x", "1.1.2.0", ""}, 1, 0, "notes damaged"},
        {"damaged history", {text, "3:1", "1.1.2.0,", ""}, 0, 1, "undo list damaged"},
        {"damaged marks", {text + "-1:2", "", "", ""}, 0, 0, "marks damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        const std::optional<StoredGame> read = StoredGame::read(MODE_4X4, c.texts);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->game.costTime, 10);
        EXPECT_EQ(read->undo.size(), c.undo);
        EXPECT_EQ(read->state.getNotes(3), c.notesOf3);
        const bool found = std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            return c.logged != nullptr && line.find(c.logged) != std::string::npos;
        });
        EXPECT_EQ(found, c.logged != nullptr);
    }
    // Another board size, or no board: nothing to read.
    EXPECT_FALSE(StoredGame::read(MODE_9X9, {text, "", "", ""}));
    EXPECT_FALSE(StoredGame::read(MODE_4X4, {"0-0-1-10-0-0-", "", "", ""}));
}

}  // namespace
