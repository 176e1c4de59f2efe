/*
 * Runs one game on the play screen, joining the controls, the board panel with its controller, and
 * the store. Buttons, keys and touches arrive here as callbacks and go to the controller; its
 * change callback then refreshes the number and note rows and schedules a save. An entry made here
 * ends in either a counted mistake or a check for the solved board, and both can lead to
 * gameOverHandle, which records the result first and opens the panel later. create() only builds
 * an empty board: initGameData or carryOn must follow to put a game on it.
 */
#include "play/GameLayer.h"

#include <algorithm>
#include <climits>

#include "core/BoardSize.h"
#include "core/ZnTools.h"
#include "data/GameCode.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "kit/ForbidTouchPanel.h"
#include "kit/GameLogic.h"
#include "kit/ScreenLayout.h"
#include "kit/SwitchNode.h"
#include "kit/ZnSoundEngine.h"
#include "kit/ZnTextManager.h"
#include "platform/PlatformHandler.h"
#include "platform/RewardManager.h"
#include "play/GameOverPanel.h"
#include "play/GameStore.h"
#include "play/PausePanel.h"
#include "shell/Navigator.h"

namespace {

// Counters and the clock stop at the largest int.
void bump(int& counter) {
    // Overflow of a signed int is undefined, and a count that wrapped to a negative value would
    // fall back under the mistake limit.
    if (counter < INT_MAX) {
        ++counter;
    }
}

constexpr const char* kWrongSound = "sounds/effect_wrong.mp3";
// A timer can only be cancelled under the key it was scheduled with, so the schedule and
// unschedule calls share these names.
constexpr const char* kClockKey = "game_loop";
constexpr const char* kSaveKey = "game_save";

}  // namespace

// --- building ---

cw::RefPtr<GameLayer> GameLayer::create(SUDOKU_MODE mode) {
    // A failed build gives null, and the half-built layer is released with the local reference, so
    // callers must test the result.
    auto layer = cw::makeRef<GameLayer>();
    return layer->initGameLayer(mode) ? layer : nullptr;
}

// Each step needs the ones before it: the board is placed under the finished top bar, and the lens
// frames and the hint flow read widgets that buildControls makes. Any step that fails ends the
// build with false.
bool GameLayer::initGameLayer(SUDOKU_MODE mode) {
    // A landscape window puts the board and the controls side by side across the window.
    controls.isLandscape = ScreenLayout::shape() == ScreenLayout::Shape::Landscape;
    fillsWindow = controls.isLandscape;
    if (!BaseLayer::init()) {
        return false;
    }
    // Tested before anything is built, so an unknown mode fails here with a log line.
    if (BoardSize::find(mode) == nullptr) {
        cw::log("GameLayer: no board of mode %d", static_cast<int>(mode));
        return false;
    }
    isKeyBackEnabled = true;
    sudokuMode = mode;
    const cw::Size win = getContentSize();
    const float w = win.width;
    const float h = win.height;
    GameControls::Handlers on;
    // The callbacks hold a plain `this`, because the widgets that call them are children of this
    // layer.
    on.back = [this] { onBack(); };
    on.pause = [this] { onPause(); };
    on.settings = [this] { onSettings(); };
    on.help = [this] { onHelp(); };
    on.undo = [this] { onUndo(); };
    on.redo = [this] { onRedo(); };
    on.erase = [this] { onErase(); };
    on.notes = [this] { onNotes(); };
    on.fillNotes = [this] { onFillNotes(); };
    on.hint = [this] { onHint(); };
    on.answer = [this] { onAnswer(); };
    on.number = [this](cw::MenuItem* sender) { onNumberHandler(sender); };
    on.note = [this](cw::MenuItem* sender) { onNoteNumHandler(sender); };
    if (!controls.buildTopBar(this, w, h, on)) {
        return false;
    }
    const GameControls::BoardPlace place = controls.placeBoard(w, h);
    const float side = place.side;
    const cw::Vec2 centre = place.centre;
    boardSide = side;
    if (!controls.buildInfo(this, w, h, MAX_ERROR_COUNT)) {
        return false;
    }
    cw::RefPtr<GridPanel> panel = GridPanel::create(side, mode);
    if (!panel) {
        return false;
    }
    panel->setPosition(centre);
    addChild(panel, BOARD_Z_ORDER);
    // The layer, as parent, keeps the panel alive after the local reference ends; gridPanel is a
    // plain pointer and stays null until here, which is what the null tests elsewhere check for.
    gridPanel = panel.get();
    // The keyboard starts on the board, which keeps its own keys.
    gridPanel->setFocusable(true);
    gridPanel->setFocusKeepsKeys(true);
    gridPanel->setFocusDefault(true);
    boardBottom = centre.y - side / 2.f;
    controller.attach(gridPanel);
    // An empty board holds the place until a game is loaded. It goes in before the change callback
    // is set, so it cannot mark a save or refresh rows that are not built yet.
    controller.load(BoardState(mode));
    // Every move, undo and redo: written soon, and the number row shows it at once.
    controller.setChangeCallback([this] {
        markGameChanged();
        refreshRows();
    });
    BoardController::Commands commands;
    // Keyboard commands end in the same methods as the buttons, so a key and a tap follow the same
    // rules for locks, mistakes and hints.
    commands.number = [this](int k) { pressNumberKey(k); };
    commands.lock = [this](int k) { toggleNumberLock(k); };
    commands.erase = [this] { onErase(); };
    commands.undo = [this] { onUndo(); };
    commands.redo = [this] { onRedo(); };
    commands.notes = [this] { onNotes(); };
    commands.hint = [this] { onHint(); };
    commands.copy = [this] { copyGameCode(); };
    commands.enterLocked = [this] { writeLockedNumber(); };
    controller.setCommands(std::move(commands));
    if (!controls.buildControls(this, w, h, gridPanel->getSide(), on)) {
        return false;
    }
    gridPanel->setLensFrames(controls.lensPlaces(this));
    setUpHintFlow();
    return true;
}

void GameLayer::applyOptions() {
    const BoardOptions options = GameData::getInstance()->getBoardOptions();
    gridPanel->setOptions(options);
    controller.setAutoRemoveNotes(options.removeNotes);
}

void GameLayer::updateLevelInfo() {
    // A difficulty outside the known range is shown as easy, which keeps the index inside the
    // table below.
    const int d = sudokuDifficulty >= DIFFICULTY_EASY && sudokuDifficulty <= DIFFICULTY_EVIL
                      ? sudokuDifficulty
                      : DIFFICULTY_EASY;
    static const char* const kDifficultyKeys[] = {"mode_easy", "mode_medium", "mode_hard",
                                                  "mode_evil"};
    // The level is stored from 0 and shown from 1, so level 0 reads as 1. The difficulty is named
    // only for an own puzzle or where the mode has at least two of them.
    controls.showLevel(isOwnGame() ? text("str_own_puzzle") + " · " + text(kDifficultyKeys[d])
                       : GameData::getDifficultyCount(sudokuMode) >= 2
                           ? ZnTools::znFormat(text("str_game_level_difficulty"), "ds", 128,
                                               level + 1, text(kDifficultyKeys[d]).c_str())
                           : ZnTools::znFormat(text("str_game_level"), "d", 64, level + 1));
}

// --- loading and saving ---

void GameLayer::setOwnPuzzle(const std::string& puzzle) {
    // Call this before initGameData, which reads ownPuzzle to find the saved game. The difficulty
    // is worked out from the puzzle itself, and level 0 is only a filler, as the title of an own
    // game shows no level.
    ownPuzzle = puzzle;
    sudokuDifficulty = GameStore::difficultyOf(puzzle, sudokuMode);
    level = 0;
    updateLevelInfo();
}

bool GameLayer::ownGameDiffers(SUDOKU_MODE mode, const std::string& puzzle) {
    return GameStore::ownGameDiffers(mode, puzzle);
}

void GameLayer::loadStored(const StoredGame& stored) {
    costTime = stored.game.costTime;
    // A game past its last mistake would have ended: it goes on at the last one allowed.
    errorCount = std::min(stored.game.errorCount, MAX_ERROR_COUNT);
    if (stored.game.errorCount > MAX_ERROR_COUNT) {
        cw::logWarning("GameLayer: saved game with %d mistakes read as %d", stored.game.errorCount,
                       MAX_ERROR_COUNT);
    }
    realErrCount = stored.game.realErrCount;
    controller.load(stored.state, stored.undo, stored.redo);
}

StoredGame GameLayer::toStored() const {
    // Takes the counters from this layer and the board with both move lists from the controller;
    // the saves and the getSaved texts all start from this one snapshot.
    StoredGame stored;
    stored.game.mode = sudokuMode;
    stored.game.difficulty = sudokuDifficulty;
    stored.game.level = level;
    stored.game.costTime = costTime;
    stored.game.errorCount = errorCount;
    stored.game.realErrCount = realErrCount;
    stored.state = controller.getState();
    stored.undo = controller.getUndoMoves();
    stored.redo = controller.getRedoMoves();
    return stored;
}

std::string GameLayer::getGameCode() const { return GameCode::of(controller.getState()).format(); }

bool GameLayer::copyGameCode() const { return PlatformHandler::copyText(getGameCode()); }

// Loads the game from the store, then brings the options, the title and the counters in line with
// it. The save comes last because it writes what is on the board by then.
void GameLayer::initGameData() {
    if (isOwnGame()) {
        loadStored(GameStore::readOwnGame(sudokuMode, ownPuzzle, startMoves));
        // The starting moves are used up by the first load, so a later call does not hand them in
        // again.
        startMoves.clear();
    } else {
        const StoredGame stored = GameStore::readLevelGame(sudokuMode);
        // For a level game the store decides the level and difficulty, so both are taken over
        // before updateLevelInfo makes the title from them.
        sudokuDifficulty = stored.game.difficulty;
        level = stored.game.level;
        loadStored(stored);
    }
    applyOptions();
    updateLevelInfo();
    updateTimeInfo();
    updateErrorInfo();
    updateNumBtns();
    // The store keeps the game on the board from now on (a dropped save is gone).
    saveCurGameData();
}

std::string GameLayer::getSavedGameText() const { return toStored().write().text; }

std::string GameLayer::getSavedNotesText() const { return toStored().write().notes; }

std::string GameLayer::getSavedHistoryText() const { return toStored().write().history; }

void GameLayer::saveCurGameData() {
    // A direct save also covers a scheduled one, so the timer is dropped and the next change may
    // start a new one.
    isSavePending = false;
    unschedule(kSaveKey);
    if (gridPanel == nullptr) {
        return;
    }
    const StoredGame game = toStored();
    // Null tells the store that there is no game to keep, so saving an untouched, decided or
    // discarded game leaves no entry to continue.
    GameStore::write(sudokuMode, isOwnGame(), hasGameToKeep() ? &game : nullptr);
}

void GameLayer::markGameChanged() {
    // One save a short while after the first change, not a timer polling for changes.
    if (!isSavePending) {
        // Later changes inside the interval do not restart the timer. They are still saved,
        // because the state is read when the timer fires and not when it is set.
        isSavePending = true;
        scheduleOnce([this](float) { saveCurGameData(); }, SAVE_INTERVAL_SECONDS, kSaveKey);
    }
}

bool GameLayer::hasGameToKeep() const {
    // Moves that can be undone or redone count as work even when the board looks untouched: a
    // number written and then undone leaves an empty cell but a move to redo.
    return !isDiscarded && gridPanel != nullptr && !isGameDecided() &&
           (controller.getState().hasPlayerWork() || !controller.getUndoMoves().empty() ||
            !controller.getRedoMoves().empty());
}

void GameLayer::discardSavedGame() {
    // The flag stays set, so that the later save in onExit does not bring the game back.
    isDiscarded = true;
    saveCurGameData();
}

bool GameLayer::isGameDecided() const {
    // The limit itself is still allowed. With a limit of 3, the third mistake leaves the game
    // running and the fourth decides it.
    return errorCount > MAX_ERROR_COUNT || controller.getState().isSolved();
}

GameLayer::Carried GameLayer::carry() const {
    // The values are matched by position, so their order must follow the fields of Carried.
    return {sudokuMode,       sudokuDifficulty, level,
            costTime,         errorCount,       realErrCount,
            getIsNoteState(), isPaused,         controller.snapshot()};
}

// Moves a running game onto a newly built screen without going through the store. Options come
// before the board, and the pause state before the panels, since the panel test reads isPaused.
void GameLayer::carryOn(const Carried& game) {
    GameData* data = GameData::getInstance();
    level = game.level;
    sudokuDifficulty = game.difficulty;
    // The end of a level game reads mode, difficulty and level from GameData, so they must name
    // the carried game. An own puzzle uses this layer's fields and leaves GameData alone.
    if (!isOwnGame()) {
        data->setSudokuMode(game.mode);
        data->setSudokuDifficulty(sudokuDifficulty);
        data->setCurLevel(level);
    }
    costTime = game.costTime;
    errorCount = game.errorCount;
    realErrCount = game.realErrCount;
    applyOptions();
    controller.restore(game.board);
    enableNoteState(game.noteMode);
    setPaused(game.paused);
    // Panels on the scene outlive the old screen: they now act on this one.
    const bool hasPausePanel = relinkPanels();
    // A paused game needs a panel to resume from, so one is opened unless a pause panel was
    // relinked or another panel already covers the board.
    if (isPaused && !hasPausePanel && !BoardController::isCoveredByPanel()) {
        showPausePanel();
    }
    updateLevelInfo();
    updateTimeInfo();
    updateErrorInfo();
    refreshRows();
}

bool GameLayer::relinkPanels() {
    // The result speaks of the pause panel only; a game over panel is relinked as well but does
    // not make it true.
    bool pauseShown = false;
    cw::Scene* scene = cw::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return false;
    }
    for (const auto& child : scene->getChildren()) {
        if (auto* pause = dynamic_cast<PausePanel*>(child.get())) {
            pause->setGameLayer(this);
            pauseShown = true;
        } else if (auto* over = dynamic_cast<GameOverPanel*>(child.get())) {
            over->setGameLayer(this);
        }
    }
    return pauseShown;
}

// --- clock and counters ---

// The clock is scheduled only while the game runs, so that a paused game wakes nothing.
void GameLayer::setPaused(bool paused) {
    isPaused = paused;
    if (paused) {
        unschedule(kClockKey);
    } else if (isRunning()) {
        // A layer that is not on the stage yet gets no timer here; onEnter starts the clock from
        // isPaused instead.
        schedule([this](float dt) { gameLoop(dt); }, 1.f, kClockKey);
    }
}

void GameLayer::gameLoop(float /*dt*/) {
    // The clock stops at the deciding move.
    if (isPaused || isGameDecided()) {
        return;
    }
    // The time is a count of timer ticks, one second each, and not a sum of the measured frame
    // times.
    bump(costTime);
    updateTimeInfo();
    // Saved in the same frame: a later save would wake the loop a second time each second.
    saveCurGameData();
}

void GameLayer::updateTimeInfo() { controls.showTime(costTime); }

void GameLayer::updateErrorInfo() { controls.showErrors(errorCount, MAX_ERROR_COUNT); }

void GameLayer::markAError() {
    ZnSoundEngine::getInstance()->playEffect(kWrongSound);
    if (GameData::getInstance()->getBoardOptions().shake) {
        PlatformHandler::showVibrate();
    }
    // Two counts are kept: errorCount is held against the limit and goes back to 0 on a second
    // chance, while realErrCount runs on and is the one the end panel shows. With a limit of 3, a
    // second chance after the fourth mistake leaves them at 0 and 4.
    bump(errorCount);
    bump(realErrCount);
    updateErrorInfo();
    if (errorCount > MAX_ERROR_COUNT) {
        gameOverHandle(false, 0.f);
    }
}

// --- end of a game ---

void GameLayer::gameOverHandle(bool success, float delay) {
    // Set before recordGameEnd, which stores it with the result.
    isSuccess = success;
    recordGameEnd();
    cw::RefPtr<ForbidTouchPanel> blocker = ForbidTouchPanel::create();
    if (!blocker) {
        // Without a blocker there is nothing to wait for, so the panel opens at once and the
        // pending flag stays unset.
        showGameOverView();
        return;
    }
    // With a delay of 0 the blocker keeps its own default time.
    if (delay > 0.f) {
        blocker->setForbidTime(delay);
    }
    // While this is set the back and pause keys do nothing, so no pause panel can open before the
    // end panel. The weak reference covers a blocker that outlives this layer.
    isGameOverPending = true;
    cw::WeakRef<GameLayer> weak(this);
    blocker->setExitCallback([weak] {
        GameLayer* self = weak.get();
        // Only when the blocker ran out on this screen, not when the scene is leaving.
        if (self != nullptr && self->isGameOverPending && self->isRunning() &&
            self->getScene() == cw::Director::getInstance()->getRunningScene()) {
            self->showGameOverView();
        }
    });
    blocker->showPanel();
}

void GameLayer::recordGameEnd() {
    // A save still waiting would run after the result is recorded, so it is cancelled first.
    isSavePending = false;
    unschedule(kSaveKey);
    if (isOwnGame()) {
        saveCurGameData();  // counts in no list and no statistics; the saved game goes
        return;
    }
    // One result per game: the flag holds until resetCounters or secondChance clears it.
    if (isGameRecorded) {
        return;
    }
    isGameRecorded = true;
    // The result, the unlock and the saved game's removal in one write, at the move itself:
    // a window closed or a process killed before the panel opens loses none of it.
    GameData* data = GameData::getInstance();
    data->recordGameEnd(data->getSudokuMode(), data->getSudokuDifficulty(), data->getCurLevel(),
                        isSuccess, costTime, errorCount, sudokuMode);
}

void GameLayer::showGameOverView() {
    isGameOverPending = false;
    // Stops the clock timer, so nothing wakes each second behind the panel.
    setPaused(true);
    // What was recorded at the move.
    GameData* data = GameData::getInstance();
    const SUDOKU_MODE mode = isOwnGame() ? sudokuMode : data->getSudokuMode();
    const SUDOKU_DIFFICULTY difficulty =
        isOwnGame() ? sudokuDifficulty : data->getSudokuDifficulty();
    if (cw::RefPtr<GameOverPanel> panel =
            GameOverPanel::create(mode, difficulty, isSuccess, costTime, realErrCount)) {
        panel->setGameLayer(this);
        panel->showPanel();
    }
}

void GameLayer::resetCounters() {
    isGameRecorded = false;
    costTime = 0;
    errorCount = 0;
    realErrCount = 0;
    setPaused(false);
    updateErrorInfo();
    updateTimeInfo();
}

void GameLayer::continueGame() { setPaused(false); }

void GameLayer::restartGame() {
    // The counters go first, because the save at the end reads errorCount to tell whether the game
    // is decided.
    resetCounters();
    // This is a copy, so the player's work is cleared from it without touching the controller's
    // board. It is then loaded with no undo or redo moves.
    BoardState fresh = controller.getState();
    fresh.clearPlayerWork();
    controller.load(fresh);
    refreshRows();
    saveCurGameData();
}

void GameLayer::nextLevelGame() {
    if (isOwnGame()) {
        ScreenArgs args;
        args.mode = sudokuMode;
        Navigator::openFrom(this, Screen::Solver, args);  // the next puzzle is typed in
        return;
    }
    GameData* data = GameData::getInstance();
    // Levels count from 0, so with 100 levels the last is 99; there next is 100, which is not
    // below the count, and the game stays as it is.
    const int next = data->getCurLevel() + 1;
    if (next >= GameData::getLevelCount(data->getSudokuMode(), data->getSudokuDifficulty())) {
        cw::log("GameLayer: no level after %d", next - 1);
        return;
    }
    // The old game must be removed and the new level set before initGameData, which reads both
    // from the store.
    resetCounters();
    data->removeUnfinishedGame(sudokuMode);  // the game left behind is given up
    data->setCurLevel(next);
    initGameData();
    updateNumBtns();
}

void GameLayer::secondChance() {
    setPaused(false);
    // The lost game was already recorded and its save removed. Clearing the flag lets the next
    // ending be recorded too, and with errorCount at 0 the game is undecided again, so the clock
    // counts and the save below can write it back.
    isGameRecorded = false;
    errorCount = 0;
    updateErrorInfo();
    saveCurGameData();
}

void GameLayer::showPausePanel() {
    setPaused(true);
    if (cw::RefPtr<PausePanel> panel = PausePanel::create()) {
        panel->setGameLayer(this);
        panel->showPanel();
    }
}

// --- top bar ---

void GameLayer::onBack() {
    // Saved before leaving, so the screen opened next finds the current game in the store.
    saveCurGameData();
    if (isOwnGame()) {
        // The solver shows the typed puzzle again.
        ScreenArgs args;
        args.mode = sudokuMode;
        args.puzzle = GameCode::of(controller.getState()).gridText();
        Navigator::openFrom(this, Screen::Solver, args);
        return;
    }
    Navigator::openFrom(this, Screen::Level);
}

void GameLayer::onPause() { showPausePanel(); }

void GameLayer::onSettings() { Navigator::openFrom(this, Screen::Settings); }

void GameLayer::onHelp() { Navigator::openFrom(this, Screen::Help); }

void GameLayer::onLayerKeyBack() {
    // The order matters: an open hint takes the back key first, then a decided game swallows it,
    // and only a running game is paused.
    if (controller.isHintShown()) {
        controller.getHintPanel().dismiss();  // as a tap beside the explanation
        return;
    }
    if (isGameOverPending) {
        return;  // the game is decided; its panel is on the way
    }
    GameLogic::playButtonSound();  // as the pause button
    onPause();
}

// --- notifications ---

void GameLayer::dataChangedHandle(int code) {
    // Heard from both the board and the player data, which onEnter subscribes to. A change of
    // player data may concern the hint count or the options, so both are applied.
    if (code == DATA_CHANGE_CODE_BOARD) {
        refreshRows();
    } else if (code == DATA_CHANGE_CODE_PLAYER) {
        updateHintBadges();
        if (gridPanel != nullptr) {
            applyOptions();
        }
    }
}

void GameLayer::onEnter() {
    BaseLayer::onEnter();
    cw::RefPtr<cw::EventListenerTouchOneByOne> touch = cw::EventListenerTouchOneByOne::create();
    // The touch is not swallowed, so listeners below this one can still receive it.
    touch->setSwallowTouches(false);
    touch->onTouchBegan = [this](cw::Touch* t, cw::Event* e) { return onTouchBeganHandler(t, e); };
    touch->onTouchMoved = [this](cw::Touch* t, cw::Event* e) { onTouchMovedHandler(t, e); };
    touch->onTouchEnded = [this](cw::Touch* t, cw::Event* e) { onTouchEndedHandler(t, e); };
    touch->onTouchCancelled = [this](cw::Touch* t, cw::Event* e) { onTouchCancelledHandler(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);

    cw::RefPtr<cw::EventListenerKeyboard> keys = cw::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](cw::KeyCode k, cw::Event* e) { onKeyPressedHandler(k, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    // A long press on a number button locks its number.
    controller.watchLongPresses(this, lockableButtons(), [this] {
        showNumberLock();
        updateNumBtns();
    });
    GameData::getInstance()->addAListener(this);
    if (gridPanel != nullptr) {
        gridPanel->addAListener(this);
    }
    // A game paused before the screen was entered stays stopped; setPaused starts the clock later.
    if (!isPaused) {
        schedule([this](float dt) { gameLoop(dt); }, 1.f, kClockKey);
    }
    cw::WeakRef<GameLayer> weak(this);
    cw::RefPtr<cw::EventListenerCustom> background =
        cw::EventListenerCustom::create(cw::Director::EVENT_BACKGROUND, [weak](cw::EventCustom*) {
            // The event may arrive when the layer is gone, so the weak reference is tested before
            // saving.
            if (GameLayer* self = weak.get()) {
                self->saveCurGameData();
            }
        });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(background, this);
}

void GameLayer::onExit() {
    // Every way off the screen (back, home, another screen pushed, the window closing,
    // a theme rebuild) leaves the game in the store.
    saveCurGameData();
    unschedule(kClockKey);
    unschedule("number_hold");
    controller.unlock();  // a locked number lasts while the screen is shown
    showNumberLock();
    unschedule(kSaveKey);
    // Undoes the subscriptions of onEnter; they are made again each time the screen is entered.
    if (gridPanel != nullptr) {
        gridPanel->removeAListener(this);
    }
    GameData::getInstance()->removeAListener(this);
    BaseLayer::onExit();
}

// --- touches ---

bool GameLayer::onTouchBeganHandler(cw::Touch* touch, cw::Event* /*event*/) {
    if (controller.isHintShown()) {
        // With a hint open the touch is claimed without selecting a cell, so that its release
        // reaches onTouchEndedHandler and closes the hint.
        return true;
    }
    if (controller.selectAt(touch) < 0) {
        return false;
    }
    GameLogic::playButtonSound();  // a touched cell sounds like a button
    // Follows selectAt, as it writes into the selected cell. Dragging only moves the selection:
    // the move handler writes nothing, so one touch fills at most the cell where it began.
    writeLockedNumber();
    return true;
}

void GameLayer::onTouchMovedHandler(cw::Touch* touch, cw::Event* /*event*/) {
    if (controller.isHintShown()) {
        return;
    }
    controller.selectAt(touch);
}

void GameLayer::onTouchEndedHandler(cw::Touch* touch, cw::Event* /*event*/) {
    if (controller.isHintShown()) {
        hideSudokuHints();
        return;
    }
    controller.selectAt(touch);
}

void GameLayer::onTouchCancelledHandler(cw::Touch* touch, cw::Event* event) {
    onTouchEndedHandler(touch, event);
}

// --- tools and numbers ---

bool GameLayer::getIsNoteState() const { return controls.isNoteMode(); }

void GameLayer::onNumberHandler(cw::MenuItem* sender) {
    if (sender == nullptr) {
        return;
    }
    const int k = sender->getTag();
    // Must come before the lock test: the release of a long press carries the number that was just
    // locked, and the test below would unlock it again at once.
    if (controller.takeHeldRelease(k)) {
        return;  // the release of the long press that locked it
    }
    if (controller.getLockedNumber() == k) {
        toggleNumberLock(k);  // tapped again: unlocked
        return;
    }
    enterNumber(k);
}

void GameLayer::enterNumber(int k) {
    // An entry the controller does not carry out counts as neither a mistake nor a move towards
    // the end.
    if (controller.writeNumber(k) != BoardController::Edit::Done) {
        return;
    }
    const int index = controller.getSelected();
    if (controller.getState().isMistake(index,
                                        GameData::getInstance()->getBoardOptions().checkAnswer)) {
        // A mistake skips the entry animation and the test for a solved board.
        markAError();
        return;
    }
    afterEntry(index);
}

void GameLayer::afterEntry(int cell) {
    gridPanel->showAnimation(cell);
    if (controller.getState().isSolved()) {
        gameOverHandle(true, WIN_BLOCK_SECONDS);
    }
}

void GameLayer::onNoteNumHandler(cw::MenuItem* sender) {
    auto* toggle = dynamic_cast<cw::MenuItemToggle*>(sender);
    if (toggle == nullptr) {
        return;
    }
    const int k = toggle->getTag();
    const bool held = controller.takeHeldRelease(k);
    if (held || controller.getLockedNumber() == k) {
        if (!held) {
            toggleNumberLock(k);
        }
        updateNoteBtns();  // the toggle shows the cell's note again
        return;
    }
    // The toggle has already switched itself when this runs, so its index is the wanted state:
    // above 0 sets the note and 0 removes it.
    controller.setNote(k, toggle->getSelectedIndex() > 0);
    updateNoteBtns();
}

void GameLayer::toggleNumberLock(int k) {
    controller.toggleLock(k);
    showNumberLock();
    // The number row depends on the lock too, since the locked number's button stays on even when
    // no copies are left.
    updateNumBtns();
}

void GameLayer::showNumberLock() { controller.showLock(lockableButtons()); }

std::vector<cw::MenuItem*> GameLayer::lockableButtons() const { return controls.lockableButtons(); }

void GameLayer::writeLockedNumber() {
    const int k = controller.getLockedNumber();
    const int cell = controller.getSelected();
    // Below 1 no number is locked, and below 0 no cell is selected.
    if (k < 1 || cell < 0) {
        return;
    }
    const BoardState& state = controller.getState();
    if (getIsNoteState()) {
        // In note mode a touch switches the note: with 5 locked, the first touch on a cell adds a
        // 5 and the next one takes it away.
        controller.setNote(k, state.getNoteMark(cell, k) == BoardState::Mark::None);
        updateNoteBtns();
    } else if (state.getNumber(cell) != k) {
        enterNumber(k);
    }
}

void GameLayer::onErase() { controller.erase(); }

void GameLayer::onUndo() { controller.undo(); }

void GameLayer::onRedo() { controller.redo(); }

void GameLayer::onNotes() { enableNoteState(!getIsNoteState()); }

void GameLayer::onFillNotes() {
    if (!controller.fillNotes()) {
        return;
    }
    enableNoteState(true);  // the notes show
}

void GameLayer::enableNoteState(bool on) {
    // The rows switch first, because refreshRows asks the controls which mode is on. Before the
    // rows are built nothing changes, and the board is not told either.
    if (controls.showNoteMode(on)) {
        refreshRows();
        gridPanel->updateNoteState(on);
    }
}

void GameLayer::updateNumBtns() {
    const BoardState& state = controller.getState();
    // With the option off the set is empty, so only the remaining counts and the lock decide which
    // buttons are on.
    const unsigned used = GameData::getInstance()->getBoardOptions().hideUsedNumbers
                              ? state.getPeerNumbers(controller.getSelected())
                              : 0u;
    controls.showNumbers(state.getRemainingCounts(), used, controller.getLockedNumber());
}

void GameLayer::refreshRows() {
    updateNumBtns();
    // The note row is refreshed only while it shows; enableNoteState brings it up to date when it
    // appears.
    if (getIsNoteState()) {
        updateNoteBtns();
    }
}

void GameLayer::updateNoteBtns() {
    controls.showNotes(controller.getState().getNotes(controller.getSelected()));
}

void GameLayer::updateHintBadges() {
    controls.showHintCount(GameData::getInstance()->getHintCount());
}

void GameLayer::offerMoreHints() {
    // Registered before the ad opens, so that the reward finds its receiver.
    RewardManager::getInstance()->setRewardCallback(this, &GameLayer::getHintsCallback);
    PlatformHandler::showRewardAd();
}

void GameLayer::onHint() {
    // The count is asked only when a new hint would open. One already on the screen goes on to the
    // controller even with none left.
    if (!controller.isHintShown() && GameData::getInstance()->getHintCount() < 1) {
        offerMoreHints();
        return;
    }
    controller.hint();
}

void GameLayer::getHintsCallback(bool success) {
    if (success) {
        GameData::getInstance()->addHint(REWARD_HINTS);
    }
}

void GameLayer::onAnswer() {
    GameData* data = GameData::getInstance();
    if (data->getHintCount() < 1) {
        offerMoreHints();
        return;
    }
    const int cell = controller.getSelected();
    // With no cell selected the test stops before an answer is looked up. The hint is paid only
    // after the number is written, so a refused entry costs nothing.
    if (cell < 0 || controller.writeNumber(controller.getState().getAnswer(cell)) !=
                        BoardController::Edit::Done) {
        return;
    }
    data->reduceHint(1);
    // Uses the cell read before the write, and needs no mistake test because the number came from
    // the board's own answer.
    afterEntry(cell);
}

// --- hints ---

void GameLayer::setUpHintFlow() {
    const cw::Size win = getContentSize();
    BoardController::HintFlow flow;
    flow.screen = this;
    flow.hintTool = controls.hintBtn;
    // tipsPlace returns the centre and fills flow.size through its last argument.
    flow.centre = controls.tipsPlace(win.width, win.height, flow.size);
    flow.canPay = [] { return GameData::getInstance()->getHintCount() > 0; };
    flow.refused = [this] { offerMoreHints(); };
    flow.paid = [] { GameData::getInstance()->reduceHint(1); };
    flow.closed = [this] {
        // Holds the layer until the callback ends, as what is called below may lead to its
        // release. A hint can also write the last number, so the solved board is tested here as
        // after an entry.
        cw::RefPtr<cw::Node> self(this);
        if (controller.getState().isSolved()) {
            gameOverHandle(true, 0.f);
        } else {
            gridPanel->showAnimation(controller.getSelected());
        }
    };
    controller.setHintFlow(std::move(flow));
}

TipsPanel* GameLayer::getTipsPanel() const { return controller.getHintPanel().getPanel(); }

// --- keyboard ---

void GameLayer::pressNumberKey(int k) { controls.press(k); }

void GameLayer::onKeyPressedHandler(cw::KeyCode key, cw::Event* event) {
    if (key == cw::KeyCode::Back || gridPanel == nullptr) {
        return;  // the back key acts on release, through the layer's routing
    }
    // A key can open another screen, which may drop this layer in the middle of the handler; this
    // reference keeps it alive to the end.
    cw::RefPtr<cw::Node> self(this);
    const cw::KeyModifiers mods = cw::EventKeyboard::modifiersOf(event);
    const bool plain = !mods.ctrl && !mods.alt && !mods.shift;
    // P is reached by counting from A: 'p' - 'a' is 15, so this is the key code 15 after A. The
    // gamepad's start button pauses with any modifiers, P only without them.
    const bool pauseKey =
        key == cw::KeyCode::PadStart ||
        (plain && key == static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::A) + ('p' - 'a')));
    if ((pauseKey || (plain && key == cw::KeyCode::F1)) && !BoardController::isCoveredByPanel() &&
        !isGameOverPending) {
        GameLogic::playButtonSound();
        if (pauseKey) {
            onPause();
        } else {
            onHelp();
        }
        return;
    }
    // The hint gets the key first, and only a key it does not take goes on to the board.
    if (!controller.handleHintKey(key, cw::EventKeyboard::modifiersOf(event))) {
        controller.handleKey(key, cw::EventKeyboard::modifiersOf(event));
    }
}

std::vector<ToastBands::Band> GameLayer::getToastBands() const {
    // Without a board there is nothing to measure from, so the list stays empty.
    std::vector<Band> bands;
    if (gridPanel != nullptr) {
        for (const auto& [bottom, top] : controls.toastBands(gridPanel)) {
            bands.push_back({bottom, top});
        }
    }
    return bands;
}
