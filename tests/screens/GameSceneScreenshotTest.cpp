// Pictures of the play screen for looking at: phone, tablet and notched layouts, a hint on
// display, the pause panel and both game-over panels, in two colour themes. Written to
// <build>/screenshots/.
#include <filesystem>

#include "GameFixture.h"
#include "kit/ForbidTouchPanel.h"

namespace fs = std::filesystem;

// Plays real games into chosen states and saves a picture of each. Each test sets window, host
// answers, theme or language first, then starts the game, because the play screen is built from
// them; it then drives the game by taps and keys and calls shoot. The pictures are not compared
// with anything: the tests assert only that the wanted state was reached and that a file of some
// size was written. Names are put together from the loop values, so no round overwrites the
// picture of another.
class GameSceneScreenshotTest : public GameFixture {
protected:
    void shoot(const std::string& name) {
        const fs::path dir = fs::path(CW_BINARY_DIR) / "screenshots";
        fs::create_directories(dir);
        const fs::path file = dir / ("game_" + name + ".png");
        // One step lets the last tap or key reach the screen before it is saved.
        step();
        ASSERT_TRUE(director->saveScreenshot(file.string()));
        // Only a rough sign that something was drawn; what the picture shows is left to the eye.
        EXPECT_GT(fs::file_size(file), 10000u) << name;
    }
};

TEST_F(GameSceneScreenshotTest, Layouts) {
    struct Case {
        const char* name;
        int width;
        int height;
        bool pad;
        bool notch;
        SUDOKU_MODE mode;
    };
    const Case cases[] = {
        {"phone_9x9", 540, 1170, false, false, MODE_9X9},
        {"phone_4x4", 540, 1170, false, false, MODE_4X4},
        {"tablet_12x12", 900, 1200, true, false, MODE_12X12},
        {"tablet_9x9", 900, 1200, true, false, MODE_9X9},
        {"notched_6x6", 540, 1200, false, true, MODE_6X6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director->setFrameSize(c.width, c.height);
        hostQuery("isPad", c.pad);
        hostQuery("isBangsScreen", c.notch);
        ASSERT_NE(startGame(c.mode), nullptr);
        const std::vector<int> cells = emptyCells();
        // One right and one wrong entry, so the picture shows both kinds and an error count; the
        // 65 seconds after them take the clock past a minute.
        enter(cells[0], answerOf(cells[0]));
        enter(cells[1], wrongFor(cells[1]));
        advance(65.f);
        shoot(c.name);
        // Only the two tablet cases get a second picture, such as game_tablet_9x9_hint.png.
        if (c.pad) {
            tapItem(game()->getHintButton());
            ASSERT_TRUE(game()->getIsShowHints());
            step(30);
            shoot(std::string(c.name) + "_hint");
            tap(cw::Vec2(100.f, 100.f));
            step();
        }
    }
}

TEST_F(GameSceneScreenshotTest, HintAndPanelsInTwoThemes) {
    for (int theme : {0, 3}) {
        const std::string suffix = "_theme" + std::to_string(theme);
        GameData::getInstance()->setThemeId(theme);
        GameLayer* layer = startGame(MODE_9X9);
        ASSERT_NE(layer, nullptr);
        advance(42.f);
        tapItem(layer->getHintButton());
        ASSERT_TRUE(layer->getIsShowHints());
        shoot("hint" + suffix);
        tap(cw::Vec2(100.f, 100.f));
        step();

        tapItem(layer->getNotesButton());
        tapCell(emptyCells().front());
        tapItem(layer->getNoteButton(2));
        tapItem(layer->getNoteButton(7));
        shoot("notes" + suffix);

        tapItem(layer->getPauseButton());
        shoot("pause" + suffix);
        // The pause panel is closed first, so the game is running again when it is ended below.
        backKey();

        layer->gameOverHandle(true, 0.f);
        stepSeconds(0.6f);
        shoot("win" + suffix);
        // Restarting from the win panel keeps the same layer, so the pointer still serves for the
        // loss picture.
        sceneChildren<GameOverPanel>().front()->onRestart();
        layer->gameOverHandle(false, 0.f);
        stepSeconds(0.6f);
        shoot("loss" + suffix);
    }
}

// Each rung of the hint ladder on an X-wing position (where to look, the step drawn, the
// step applied), and a wrong entry found first, on a phone and a tablet, in two themes and
// in English and two other languages.
TEST_F(GameSceneScreenshotTest, HintLadderRungs) {
    // 81 digits row by row, 0 for an empty cell; the answer below has the same order with no gaps.
    const std::string grid =
        "008751003000823006070964010034006050000009000197538624020305060000097000700082400";
    const std::string answer =
        "268751943941823576375964812834276159652149387197538624429315768586497231713682495";
    const struct {
        const char* name;
        int width;
        int height;
        bool pad;
    } sizes[] = {{"phone", 540, 1170, false}, {"tablet", 900, 1200, true}};
    for (const auto& size : sizes) {
        for (int theme : {0, 3}) {
            for (const char* language : {"en", "de", "ja"}) {
                // Two sizes, two themes and three languages give 12 names with four pictures each,
                // for example game_ladder_phone_theme3_de_2_show.png.
                const std::string name =
                    std::string(size.name) + "_theme" + std::to_string(theme) + "_" + language;
                SCOPED_TRACE(name);
                director->setFrameSize(size.width, size.height);
                hostQuery("isPad", size.pad);
                useLanguage(language);
                GameData::getInstance()->setThemeId(theme);
                GameData::getInstance()->addHint(3);
                GameData::getInstance()->removeUnfinishedGame(MODE_9X9);  // a fresh game
                GameLayer* layer = startGame(MODE_9X9);
                ASSERT_NE(layer, nullptr);
                // Replaces the puzzle that startGame dealt, so the hint ladder climbs the same
                // known position in each round.
                layer->getController().load(
                    BoardState::fromData("0#" + grid + "#" + answer, MODE_9X9));
                tapItem(layer->getHintButton());
                ASSERT_TRUE(layer->getIsShowHints());
                shoot("ladder_" + name + "_1_look");
                // The same button climbs from the first rung to the second; the third is reached
                // through the first button of the tips panel.
                tapItem(layer->getHintButton());
                shoot("ladder_" + name + "_2_show");
                layer->getTipsPanel()->pressButton(0);
                step();
                shoot("ladder_" + name + "_3_applied");

                // The step has been applied by now, so the first empty cell is looked up afresh. A
                // wrong number there must come before any new step in the next hint.
                const int cell = emptyCells().front();
                enter(cell, wrongFor(cell));
                tapItem(layer->getHintButton());
                ASSERT_TRUE(layer->getIsShowHints());
                shoot("ladder_" + name + "_wrong");
                tap(cw::Vec2(5.f, 5.f));
                step();
            }
        }
    }
    // The language outlives the loop, so it is put back for whatever runs next.
    useLanguage("en");
}

// The tool row with redo and a locked number (Shift and the key), with one entry made with
// it, on a phone and a tablet, in two themes.
TEST_F(GameSceneScreenshotTest, RedoToolAndLockedNumber) {
    const struct {
        const char* name;
        int width;
        int height;
        bool pad;
    } sizes[] = {{"phone", 540, 1170, false}, {"tablet", 900, 1200, true}};
    for (const auto& size : sizes) {
        for (int theme : {0, 3}) {
            const std::string name = std::string(size.name) + "_theme" + std::to_string(theme);
            SCOPED_TRACE(name);
            director->setFrameSize(size.width, size.height);
            hostQuery("isPad", size.pad);
            GameData::getInstance()->setThemeId(theme);
            // Otherwise startGame would continue the game of the round before, with its entry
            // already made.
            GameData::getInstance()->removeUnfinishedGame(MODE_9X9);
            GameLayer* layer = startGame(MODE_9X9);
            ASSERT_NE(layer, nullptr);
            const int cell = emptyCells().front();
            const int k = answerOf(cell);
            // Digit keys are reached by counting on from Digit0: for an answer of 7 this is
            // Digit7. That holds because a 9x9 answer is a single digit from 1 to 9.
            director->dispatchKey(
                static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::Digit0) + k), true,
                {.shift = true});
            ASSERT_EQ(layer->getLockedNumber(), k);
            // No number button is pressed: the tap alone enters the locked number, which is this
            // cell's answer.
            tapCell(cell);
            shoot("locked_" + name);
        }
    }
}
