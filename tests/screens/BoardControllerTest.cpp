// The board controller: one key sequence, and one hint opened, climbed and closed, driven
// through both board screens (play and solver) with the same effect on each.
#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "board/BoardController.h"
#include "board/HintPanel.h"
#include "board/TipsPanel.h"
#include "engine/platform/AudioEngine.h"
#include "kit/ForbidTouchPanel.h"
#include "screens/SolverScene.h"

namespace {

cw::KeyCode letter(char c) {
    return static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::A) + (c - 'a'));
}
cw::KeyCode digit(int k) {
    return static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::Digit0) + k);
}

class BoardControllerTest : public GameFixture {
protected:
    void press(cw::KeyCode key, cw::KeyModifiers mods = {}) {
        director->dispatchKey(key, true, mods);
        director->dispatchKey(key, false, mods);
    }
    void tapCellOf(GridPanel* panel, int cell) {
        const cw::Rect box = panel->getGridNode(cell)->getWorldBoundingBox();
        tap(cw::Vec2(box.getMidX(), box.getMidY()));
    }

    // Drives the sequence on the board of the running screen, starting at `cell`, which
    // must be empty and editable; k is a number the cell may take.
    // Sounds played meanwhile (audio ids are handed out one after the other).
    static int soundsDuring(const std::function<void()>& fn) {
        cw::AudioEngine* audio = cw::AudioEngine::getInstance();
        const int before = audio->play2d("sounds/effect_button.wav");
        fn();
        return audio->play2d("sounds/effect_button.wav") - before - 1;
    }

    void driveSequence(GridPanel* panel, const std::function<size_t()>& records, int cell, int k,
                       const cw::MenuItem* undoButton) {
        const int n = panel->getSide();
        const int right = cell / n * n + (cell % n + 1) % n;
        const int up = (cell / n + n - 1) % n * n + cell % n;
        auto number = [&] { return panel->getGridNode(cell)->getGridNum(); };
        tapCellOf(panel, cell);
        ASSERT_EQ(panel->getSelectedGridIndex(), cell);

        press(digit(k));
        EXPECT_EQ(number(), k);
        EXPECT_EQ(records(), 1u);
        press(cw::KeyCode::Right);
        EXPECT_EQ(panel->getSelectedGridIndex(), right);
        press(cw::KeyCode::Left);
        EXPECT_EQ(panel->getSelectedGridIndex(), cell);
        press(cw::KeyCode::Delete);
        EXPECT_EQ(number(), 0);
        EXPECT_EQ(records(), 2u);
        press(letter('z'));  // without Ctrl: nothing
        press(digit(k), {.alt = true});
        EXPECT_EQ(number(), 0);
        EXPECT_EQ(records(), 2u);
        press(letter('z'), {.ctrl = true});
        EXPECT_EQ(number(), k);
        EXPECT_EQ(records(), 1u);
        press(letter('u'));
        EXPECT_EQ(number(), 0);
        EXPECT_EQ(records(), 0u);

        // Any panel over the board takes the keys away, the touch blocker included.
        cw::RefPtr<ForbidTouchPanel> blocker = ForbidTouchPanel::create();
        blocker->setForbidTime(60.f);
        blocker->showPanel();
        step();
        EXPECT_TRUE(BoardController::isCoveredByPanel());
        press(digit(k));
        press(cw::KeyCode::Up);
        EXPECT_EQ(number(), 0);
        EXPECT_EQ(panel->getSelectedGridIndex(), cell);
        blocker->removeFromParent();
        EXPECT_FALSE(BoardController::isCoveredByPanel());
        press(cw::KeyCode::Up);
        EXPECT_EQ(panel->getSelectedGridIndex(), up);

        // Nothing left to undo: the key and the tool button each sound once, and toast.
        EXPECT_EQ(soundsDuring([&] { press(letter('u')); }), 1);
        EXPECT_EQ(soundsDuring([&] { tapItem(undoButton); }), 1);
    }

    // A solver screen instead of the running one.
    SolverLayer* showSolver(SUDOKU_MODE mode) {
        cw::RefPtr<SolverScene> scene = SolverScene::create(mode);
        if (!scene) {
            return nullptr;
        }
        director->replaceScene(scene);
        step(2);
        return scene->getSolverLayer();
    }

    // Opens the hint with the tool and climbs it with H; another key closes it; opened again,
    // the back key closes it and the screen stays; opened again, a tap beside it closes it.
    // Closing records nothing and puts the board back. Last, the hint is applied and undone.
    void driveHint(cw::Node* screen, GridPanel* panel, cw::MenuItem* hintTool,
                   const std::function<TipsPanel*()>& tips,
                   const std::function<size_t()>& records) {
        cw::Scene* scene = director->getRunningScene();
        const int boardZ = panel->getLocalZOrder();
        const size_t before = records();
        auto marked = [panel] {
            int cells = 0;
            for (const auto& [index, cell] : panel->getGridNodes()) {
                cells += cell->getHintMarks().empty() ? 0 : 1;
            }
            return cells;
        };
        auto expectClosed = [&](const char* how) {
            SCOPED_TRACE(how);
            EXPECT_EQ(tips(), nullptr);
            EXPECT_EQ(screen->getChildByTag(HintPanel::MASK_TAG), nullptr);
            EXPECT_EQ(panel->getLocalZOrder(), boardZ);
            EXPECT_EQ(marked(), 0);
            EXPECT_EQ(records(), before);
            step();
            EXPECT_EQ(director->getRunningScene(), scene);
            EXPECT_TRUE(sceneChildren<TipsPanel>().empty());
        };

        tapItem(hintTool);
        ASSERT_NE(tips(), nullptr);
        const cw::Node* mask = screen->getChildByTag(HintPanel::MASK_TAG);
        ASSERT_NE(mask, nullptr);
        EXPECT_GT(panel->getLocalZOrder(), mask->getLocalZOrder());
        EXPECT_NE(tips()->getMsg().find("Look at"), std::string::npos) << tips()->getMsg();
        EXPECT_EQ(tips()->getButtons().size(), 2u);  // Show, Apply
        step(30);                                    // the panel's opening animation
        const cw::Rect box = tips()->getBackground()->getWorldBoundingBox();
        EXPECT_GE(box.getMinY(), 0.f);
        EXPECT_LE(box.getMaxY(), panel->getPositionY() - panel->getPanelSize() / 2.f + 0.5f);
        press(letter('h'));
        ASSERT_NE(tips(), nullptr);
        EXPECT_EQ(tips()->getButtons().size(), 1u);  // Apply
        EXPECT_GT(marked(), 0);
        press(cw::KeyCode::Left);
        expectClosed("another key");

        tapItem(hintTool);
        ASSERT_NE(tips(), nullptr);
        backKey();
        expectClosed("back");

        tapItem(hintTool);
        ASSERT_NE(tips(), nullptr);
        tap(cw::Vec2(5.f, director->getVisibleSize().height - 5.f));
        expectClosed("a tap beside");

        // Applied: the number is written as one action, and one undo takes it back.
        tapItem(hintTool);
        ASSERT_NE(tips(), nullptr);
        tips()->pressButton(1);  // Apply
        EXPECT_EQ(tips(), nullptr);
        EXPECT_EQ(panel->getLocalZOrder(), boardZ);
        const int cell = panel->getSelectedGridIndex();
        ASSERT_GE(cell, 0);
        EXPECT_GT(panel->getGridNode(cell)->getGridNum(), 0);
        EXPECT_EQ(records(), before + 1);
        press(letter('u'));
        EXPECT_EQ(panel->getGridNode(cell)->getGridNum(), 0);
        EXPECT_EQ(records(), before);
    }
};

TEST_F(BoardControllerTest, TheHintPanelWorksAlikeOnThePlayAndTheSolverBoard) {
    GameLayer* game = startGame(MODE_4X4);
    ASSERT_NE(game, nullptr);
    const std::string typed = board()->getState().gridString();
    const int hints = GameData::getInstance()->getHintCount();
    {
        SCOPED_TRACE("play screen");
        driveHint(
            game, board(), game->getHintButton(), [game] { return game->getTipsPanel(); },
            [game] { return game->getActionRecords().size(); });
        EXPECT_EQ(GameData::getInstance()->getHintCount(), hints - 1);  // the applied one
    }

    SolverLayer* solver = showSolver(MODE_4X4);
    ASSERT_NE(solver, nullptr);
    ASSERT_TRUE(solver->pasteText(typed));
    {
        SCOPED_TRACE("solver screen");
        driveHint(
            solver, solver->getGridPanel(), solver->getHintButton(),
            [solver] { return solver->getTipsPanel(); },
            [solver] { return solver->getActionRecords().size(); });
    }
}

TEST_F(BoardControllerTest, TheSameKeysDoTheSameOnThePlayAndTheSolverBoard) {
    GameLayer* game = startGame(MODE_4X4);
    ASSERT_NE(game, nullptr);
    const int cell = emptyCells().front();
    const int k = answerOf(cell);
    {
        SCOPED_TRACE("play screen");
        driveSequence(
            board(), [game] { return game->getActionRecords().size(); }, cell, k,
            game->getUndoButton());
    }

    SolverLayer* solver = showSolver(MODE_4X4);
    ASSERT_NE(solver, nullptr);
    tapItem(solver->getAutoNextSwitch());  // entries keep the selection, as on the play board
    ASSERT_FALSE(solver->getIsAutoNext());
    {
        SCOPED_TRACE("solver screen");
        driveSequence(
            solver->getGridPanel(), [solver] { return solver->getActionRecords().size(); }, cell, k,
            solver->getUndoButton());
    }
}

}  // namespace

TEST_F(BoardControllerTest, AMoveOfManyChangesIsUndoneAndRedoneAsOne) {
    ASSERT_NE(startGame(), nullptr);
    GridPanel* panel = board();
    const std::vector<int> cells = emptyCells();
    ASSERT_GE(cells.size(), 3u);
    BoardController controller;
    controller.attach(panel);
    controller.load(panel->getState());
    // One entry, then one move of three notes (as a hint's).
    controller.select(cells[0]);
    ASSERT_EQ(controller.writeNumber(answerOf(cells[0])), BoardController::Edit::Done);
    BoardState::Move three;
    for (int k = 1; k <= 3; ++k) {
        three.append(controller.getState().noteMove(cells[1], k, true));
    }
    ASSERT_TRUE(controller.play(three));
    auto notes = [&] {
        int shown = 0;
        for (int k = 1; k <= 3; ++k) {
            shown += panel->getGridNode(cells[1])->getNoteNum(k) ? 1 : 0;
        }
        return shown;
    };
    ASSERT_EQ(notes(), 3);
    ASSERT_TRUE(controller.undo());
    EXPECT_EQ(notes(), 0);
    EXPECT_EQ(controller.getUndoMoves().size(), 1u);
    EXPECT_EQ(controller.getRedoMoves().size(), 1u);
    ASSERT_TRUE(controller.undo());
    EXPECT_EQ(panel->getGridNode(cells[0])->getGridNum(), 0);
    // Redo: the entry alone, then the three notes together.
    ASSERT_TRUE(controller.redo());
    EXPECT_EQ(panel->getGridNode(cells[0])->getGridNum(), answerOf(cells[0]));
    EXPECT_EQ(notes(), 0);
    ASSERT_TRUE(controller.redo());
    EXPECT_EQ(notes(), 3);
    ASSERT_EQ(controller.getUndoMoves().size(), 2u);
    EXPECT_EQ(controller.getUndoMoves()[1], three);
    EXPECT_FALSE(controller.redo());
    // A move that changes nothing is not recorded.
    EXPECT_FALSE(controller.play(three));
    EXPECT_EQ(controller.getUndoMoves().size(), 2u);
}
