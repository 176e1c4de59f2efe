#include "play/GameLayer.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "core/BoardSize.h"
#include "core/StepFinder.h"
#include "core/SudokuBoardData.h"
#include "core/SudokuUtils.h"
#include "core/ZnTools.h"
#include "data/GameCode.h"
#include "data/GameData.h"
#include "data/SavedGame.h"
#include "data/UnfinishedGameExtras.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "kit/ColorThemeManager.h"
#include "kit/ForbidTouchPanel.h"
#include "kit/GameLogic.h"
#include "kit/ScreenLayout.h"
#include "kit/SwitchNode.h"
#include "kit/ZnButtonUtils.h"
#include "kit/ZnLabelUtils.h"
#include "kit/ZnSoundEngine.h"
#include "kit/ZnTextManager.h"
#include "platform/PlatformHandler.h"
#include "platform/RewardManager.h"
#include "play/GameOverPanel.h"
#include "play/PausePanel.h"
#include "shell/Navigator.h"

namespace {

// Counters and the clock stop at the largest int.
void bump(int& counter) {
    if (counter < INT_MAX) {
        ++counter;
    }
}

constexpr const char* kWrongSound = "sounds/effect_wrong.mp3";
constexpr const char* kClockKey = "game_loop";
constexpr const char* kSaveKey = "game_save";
constexpr float kInfoFontSize = 46.f;
constexpr float kInfoLineStep = 1.4f * kInfoFontSize;
constexpr float kCountFontSize = 40.f;
constexpr float kSwitchScale = 0.6f;
constexpr int kMaxSide = 12;
// Landscape: the margin around the board and the controls, the controls' narrowest and
// widest share of the window, the tool slots in a row, and the largest number button.
constexpr float kLandscapeMargin = 40.f;
constexpr float kLandscapePanelMin = 380.f;
constexpr float kLandscapePanelMax = 640.f;
constexpr float kLandscapeToolColumns = 6.f;
constexpr float kLandscapeNumberMax = 180.f;

std::string errorText(int errors) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d/%d", errors, GameLayer::MAX_ERROR_COUNT);
    return buf;
}

// The fixed cells of a board data string, -1 for the player's cells.
std::vector<int> givensOf(const std::string& board, int mode) {
    const SudokuBoardData data = SudokuBoardData::read(board, mode);
    std::vector<int> givens;
    for (const SudokuBoardData::Cell& cell : data.cells) {
        givens.push_back(cell.isEditable ? -1 : cell.number);
    }
    return givens;
}

SUDOKU_DIFFICULTY difficultyOfTier(int tier) {
    if (tier <= 0) {
        return DIFFICULTY_EASY;
    }
    if (tier == 1) {
        return DIFFICULTY_MEDIUM;
    }
    return tier <= 3 ? DIFFICULTY_HARD : DIFFICULTY_EVIL;
}

}  // namespace

// --- building ---

cw::RefPtr<GameLayer> GameLayer::create(SUDOKU_MODE mode) {
    auto layer = cw::makeRef<GameLayer>();
    return layer->initGameLayer(mode) ? layer : nullptr;
}

bool GameLayer::initGameLayer(SUDOKU_MODE mode) {
    // A landscape window puts the board and the controls side by side across the window.
    isLandscape = ScreenLayout::shape() == ScreenLayout::Shape::Landscape;
    fillsWindow = isLandscape;
    if (!BaseLayer::init()) {
        return false;
    }
    if (BoardSize::find(mode) == nullptr) {
        cw::log("GameLayer: no board of mode %d", static_cast<int>(mode));
        return false;
    }
    isKeyBackEnabled = true;
    sudokuMode = mode;
    const cw::Size win = getContentSize();
    const float w = win.width;
    const float h = win.height;

    if (!buildTopBar(w, h)) {
        return false;
    }
    float side = 0.96f * w;
    cw::Vec2 centre(0.5f * w, 0.61f * h);
    if (isLandscape) {
        const cw::Rect top = backBtn->getBoundingBox();
        const float margin = kLandscapeMargin;
        const float boardRoom = top.getMinY() - 2.f * margin;
        // The controls take what the board leaves, between their narrowest and widest.
        panelWidth =
            std::clamp(w - 3.f * margin - boardRoom, kLandscapePanelMin, kLandscapePanelMax);
        side = std::min(boardRoom, w - 3.f * margin - panelWidth);
        const float left = 0.5f * (w - side - margin - panelWidth);
        // Centred in the room under the top bar; the controls start level with its top.
        centre = cw::Vec2(left + 0.5f * side, margin + 0.5f * boardRoom);
        panelLeft = left + side + margin;
        panelTop = centre.y + 0.5f * side;
    } else if (ScreenLayout::isTabletLayout()) {
        side = 0.78f * w;
        centre = cw::Vec2(0.5f * w, 0.58f * h);
    }
    boardSide = side;
    const bool infoBuilt =
        isLandscape ? buildInfoRow(panelLeft, panelWidth, panelTop - 0.5f * kInfoFontSize)
                    : buildInfoRow(0.f, w, centre.y + side / 2.f + 0.02f * h);
    if (!infoBuilt) {
        return false;
    }
    cw::RefPtr<GridPanel> panel = GridPanel::create(side, mode);
    if (!panel) {
        return false;
    }
    panel->setPosition(centre);
    addChild(panel, BOARD_Z_ORDER);
    gridPanel = panel.get();
    boardBottom = centre.y - side / 2.f;
    controller.attach(gridPanel);
    // The keyboard starts on the board, which keeps its own keys.
    gridPanel->setFocusable(true);
    gridPanel->setFocusKeepsKeys(true);
    gridPanel->setFocusDefault(true);
    // Every move, undo and redo: written soon, and the number row shows it at once.
    controller.setChangeCallback([this] {
        markGameChanged();
        refreshRows();
    });
    BoardController::Commands commands;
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
    if (isLandscape) {
        return buildToolRow(w, h, side) && buildNumberBlock();
    }
    return buildToolRow(w, h, side) && buildNumberRows(w, h);
}

bool GameLayer::buildTopBar(float w, float h) {
    const float y = PlatformHandler::isBangsScreen() ? 0.935f * h : 0.965f * h;
    // Spaced by the column's width from either edge: a wide window keeps them together.
    const float unit = std::min(w, ScreenLayout::COLUMN_WIDTH);
    auto fromRight = [w, unit](float f) { return w - (1.f - f) * unit; };
    struct Entry {
        const char* picture;
        float x;
        float y;
        cw::MenuItemSprite** slot;
        void (GameLayer::*handler)();
    };
    const Entry entries[] = {
        {"icon_back.png", 0.065f * unit, 0.965f * h, &backBtn, &GameLayer::onBack},
        {"icon_pause.png", fromRight(0.935f), y, &pauseBtn, &GameLayer::onPause},
        {"icon_settings.png", fromRight(0.785f), y, &settingsBtn, &GameLayer::onSettings},
        {"icon_help.png", fromRight(0.635f), y, &helpBtn, &GameLayer::onHelp},
    };
    cw::RefPtr<cw::Menu> menu = cw::Menu::create();
    for (const Entry& entry : entries) {
        cw::RefPtr<cw::MenuItemSprite> button = GameLogic::createIconBtn(entry.picture, "");
        if (!button) {
            return false;
        }
        // Short (tablet) windows would cut the buttons off at the top edge.
        const float top = h - 0.55f * button->getContentSize().height;
        button->setPosition(entry.x, std::min(entry.y, top));
        auto handler = entry.handler;
        GameLogic::setTapCallback(button.get(),
                                  [this, handler](cw::MenuItem*) { (this->*handler)(); });
        menu->addItem(button);
        *entry.slot = button.get();
    }
    addChild(menu);
    // Level and difficulty, between the back button and the others.
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    cw::RefPtr<cw::Label> title = ZnLabelUtils::createLabelWithFontSizeAndColor(
        "", kInfoFontSize, theme->getLayerInfoFontColor());
    if (!title) {
        return false;
    }
    title->setAnchorPoint(cw::Vec2(0.f, 0.5f));
    const float left =
        backBtn->getPositionX() + 0.5f * backBtn->getContentSize().width + 0.02f * unit;
    title->setPosition(left, helpBtn->getPositionY());
    addChild(title);
    levelLabel = title.get();
    levelLabelMaxWidth =
        helpBtn->getPositionX() - 0.5f * helpBtn->getContentSize().width - 0.02f * unit - left;
    return true;
}

void GameLayer::updateLevelInfo() {
    if (levelLabel == nullptr) {
        return;
    }
    const int d = sudokuDifficulty >= DIFFICULTY_EASY && sudokuDifficulty <= DIFFICULTY_EVIL
                      ? sudokuDifficulty
                      : DIFFICULTY_EASY;
    static const char* const kDifficultyKeys[] = {"mode_easy", "mode_medium", "mode_hard",
                                                  "mode_evil"};
    const std::string value = isOwnGame()
                                  ? text("str_own_puzzle") + " · " + text(kDifficultyKeys[d])
                              : GameData::getDifficultyCount(sudokuMode) >= 2
                                  ? ZnTools::znFormat(text("str_game_level_difficulty"), "ds", 128,
                                                      level + 1, text(kDifficultyKeys[d]).c_str())
                                  : ZnTools::znFormat(text("str_game_level"), "d", 64, level + 1);
    levelLabel->setString(value);
    levelLabel->setScale(1.f);
    const float width = levelLabel->getContentSize().width;
    if (width > levelLabelMaxWidth && levelLabelMaxWidth > 0.f) {
        levelLabel->setScale(levelLabelMaxWidth / width);
    }
}

bool GameLayer::buildInfoRow(float left, float w, float infoY) {
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    auto make = [&](const std::string& value, float x, const cw::Vec2& anchor) {
        cw::RefPtr<cw::Label> label = ZnLabelUtils::createLabelWithFontSizeAndColor(
            value, kInfoFontSize, theme->getLayerInfoFontColor());
        if (label) {
            label->setAnchorPoint(anchor);
            label->setPosition(x, infoY);
            addChild(label);
        }
        return label;
    };
    const cw::Vec2 right(1.f, 0.5f);
    const cw::Vec2 leftward(0.f, 0.5f);
    // Beside the board the two stand one above the other, names and values meeting at the
    // middle.
    const bool stacked = isLandscape;
    const float nameX = left + (stacked ? 0.48f : 0.2f) * w;
    const float valueX = left + (stacked ? 0.52f : 0.25f) * w;
    cw::RefPtr<cw::Label> timeName = make(text("str_time"), nameX, right);
    cw::RefPtr<cw::Label> timeValue = make(ZnTools::znTimeToStr(0), valueX, leftward);
    const float errorDx = stacked ? 0.f : 0.5f * w;
    const float errorDy = stacked ? -kInfoLineStep : 0.f;
    cw::RefPtr<cw::Label> errorName = make(text("str_error"), nameX + errorDx, right);
    cw::RefPtr<cw::Label> errorValue = make(errorText(0), valueX + errorDx, leftward);
    if (errorName && errorValue) {
        errorName->setPositionY(infoY + errorDy);
        errorValue->setPositionY(infoY + errorDy);
    }
    if (!timeName || !timeValue || !errorName || !errorValue) {
        return false;
    }
    timeLabel = timeValue.get();
    errorLabel = errorValue.get();
    return true;
}

bool GameLayer::buildToolRow(float w, float h, float side) {
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    cw::RefPtr<cw::Menu> menu = BoardController::buildToolRow(
        {
            {"icon_undo.png", "tool_undo", [this] { onUndo(); }, &undoBtn},
            {"icon_undo.png", "tool_redo", [this] { onRedo(); }, &redoBtn},
            {"icon_erase.png", "tool_erase", [this] { onErase(); }, &eraseBtn},
            {"icon_pencil.png", "tool_notes", [this] { onNotes(); }, &notesBtn},
            {"icon_hints.png", "tool_hint", [this] { onHint(); }, &hintBtn},
            {"icon_key.png", "tool_answer", [this] { onAnswer(); }, &answerBtn},
        },
        isLandscape ? kLandscapeToolColumns * panelWidth / 3.f : side);
    if (!menu) {
        return false;
    }
    if (isLandscape) {
        placeToolGrid(menu.get());
    } else {
        menu->setPosition(0.5f * w, boardBottom - 0.06f * h);
    }
    addChild(menu);
    // Redo shows the undo arrow mirrored.
    for (cw::Node* image :
         {redoBtn->getNormalImage(), redoBtn->getSelectedImage(), redoBtn->getDisabledImage()}) {
        if (auto* sprite = dynamic_cast<cw::Sprite*>(image)) {
            sprite->setFlippedX(true);
        }
    }

    // The note switch in the notes button's upper right corner.
    cw::RefPtr<SwitchNode> sw = SwitchNode::create();
    if (!sw) {
        return false;
    }
    const cw::Size notesSize = notesBtn->getContentSize();
    sw->setScale(kSwitchScale);
    sw->setPosition(0.9f * notesSize.width, 0.9f * notesSize.height);
    sw->setSwitchState(false);
    notesBtn->addChild(sw);
    noteSwitch = sw.get();

    // Hint badges on the hint and answer buttons.
    auto badge = [&](cw::MenuItemSprite* button, cw::Sprite** sprite, cw::Label** label) {
        cw::RefPtr<cw::Sprite> bg = cw::Sprite::createWithSpriteFrameName("prop_count_bg.png");
        cw::RefPtr<cw::Label> count = ZnLabelUtils::createLabelWithFontSizeAndColor(
            "AD", PausePanel::AD_BADGE_FONT_SIZE, theme->getPropNumFontColor());
        if (!bg || !count) {
            return false;
        }
        const cw::Size size = button->getContentSize();
        bg->setColor(theme->getPropNumBgNorColor());
        bg->setPosition(0.9f * size.width, 0.9f * size.height);
        const cw::Size bgSize = bg->getContentSize();
        count->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
        count->setPosition(0.5f * bgSize.width, 0.5f * bgSize.height);
        bg->addChild(count);
        button->addChild(bg);
        *sprite = bg.get();
        *label = count.get();
        return true;
    };
    return badge(hintBtn, &hintBadge, &hintBadgeLabel) &&
           badge(answerBtn, &answerBadge, &answerBadgeLabel);
}

void GameLayer::placeToolGrid(cw::Menu* menu) {
    // Two rows of three under the time and mistakes, each slot a third of the panel.
    const std::vector<cw::MenuItem*> items = menu->getItems();
    if (items.empty()) {
        return;
    }
    const cw::MenuItem* first = items.front();
    const float itemHeight = first->getContentSize().height * first->getScaleY();
    float captionHeight = 0.f;
    if (const cw::Node* caption = first->getChildByTag(BUTTON_LABEL_TAG)) {
        captionHeight =
            caption->getContentSize().height * caption->getScaleY() * first->getScaleY();
    }
    const float pitch = itemHeight + captionHeight + 0.5f * kLandscapeMargin;
    const float slot = panelWidth / 3.f;
    for (size_t i = 0; i < items.size(); ++i) {
        const float col = static_cast<float>(i % 3);
        const float row = static_cast<float>(i / 3);
        items[i]->setPosition((col - 1.f) * slot, -row * pitch);
    }
    const float infoBottom = panelTop - kInfoLineStep - 1.5f * kInfoFontSize;
    menu->setPosition(panelLeft + 0.5f * panelWidth, infoBottom - 0.6f * itemHeight);
}

bool GameLayer::buildNumberBlock() {
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    const int n = gridPanel->getSide();
    // Below the tool captions.
    float toolBottom = panelTop;
    for (cw::MenuItemSprite* tool : {undoBtn, redoBtn, eraseBtn, notesBtn, hintBtn, answerBtn}) {
        toolBottom = std::min(toolBottom, tool->getWorldBoundingBox().getMinY());
        if (const cw::Node* caption = tool->getChildByTag(BUTTON_LABEL_TAG)) {
            toolBottom = std::min(toolBottom, caption->getWorldBoundingBox().getMinY());
        }
    }
    toolBottom = convertToNodeSpace(cw::Vec2(0.f, toolBottom)).y;
    const int columns = n <= 4 ? 2 : n <= 9 ? 3 : 4;
    const int rows = (n + columns - 1) / columns;
    // Each row is a button and its count badge below it (0.35 b down, half a badge tall).
    cw::RefPtr<cw::Sprite> probe = cw::Sprite::createWithSpriteFrameName("num_count_bg.png");
    const float badgeHalf = probe ? 0.5f * probe->getContentSize().height : 0.f;
    const float gap = 0.25f;  // of a button, between buttons
    const float byWidth = panelWidth / (static_cast<float>(columns) * (1.f + gap) - gap);
    const float room = toolBottom - 0.5f * kLandscapeMargin - kLandscapeMargin - badgeHalf;
    const float byHeight = room / (static_cast<float>(rows) * 1.6f - 0.25f);
    const float b = std::max(1.f, std::min({byWidth, byHeight, kLandscapeNumberMax}));
    const cw::Size size(b, b);
    const float scale = b / (0.1f * ScreenLayout::COLUMN_WIDTH);
    const float pitchX = b * (1.f + gap);
    const float pitchY = 1.6f * b;
    const float blockWidth = static_cast<float>(columns) * pitchX - gap * b;
    const float x0 = panelLeft + 0.5f * (panelWidth - blockWidth) + 0.5f * b;
    const float y0 = toolBottom - 0.5f * kLandscapeMargin - 0.5f * b;

    cw::RefPtr<cw::Menu> numbers = cw::Menu::create();
    cw::RefPtr<cw::Menu> notes = cw::Menu::create();
    for (int k = 1; k <= n; ++k) {
        if (!addNumberButton(numbers.get(), notes.get(), k, size, scale, theme)) {
            return false;
        }
        const int at = k - 1;
        const cw::Vec2 pos(x0 + static_cast<float>(at % columns) * pitchX,
                           y0 - static_cast<float>(at / columns) * pitchY);
        numberButtons.back()->setPosition(pos);
        noteButtons.back()->setPosition(pos);
    }
    notes->setVisible(false);
    addChild(numbers);
    addChild(notes);
    numberMenu = numbers.get();
    noteMenu = notes.get();
    return true;
}

bool GameLayer::addNumberButton(cw::Menu* numbers, cw::Menu* notes, int k, const cw::Size& size,
                                float scale, const cw::RefPtr<ColorThemeData>& theme) {
    const float b = size.width;
    const int n = gridPanel->getSide();
    const std::string label = SudokuUtils::convertSudokuNumToStr(k);
    cw::RefPtr<cw::MenuItemSprite> button = GameLogic::createNumBtn(label, size, scale);
    cw::RefPtr<cw::MenuItemToggle> note = GameLogic::createNoteBtn(label, size, scale);
    cw::RefPtr<cw::Sprite> badge = cw::Sprite::createWithSpriteFrameName("num_count_bg.png");
    cw::RefPtr<cw::Label> count = ZnLabelUtils::createLabelWithFontSizeAndColor(
        ZnTools::znIntToStr(n), kCountFontSize, theme->getLeftNumCountFontColor());
    if (!button || !note || !badge || !count) {
        return false;
    }
    button->setTag(k);
    GameLogic::setTapCallback(button.get(),
                              [this](cw::MenuItem* sender) { onNumberHandler(sender); });
    badge->setColor(theme->getLeftNumCountBgColor());
    badge->setPosition(0.5f * b, -0.35f * b);
    const cw::Size badgeSize = badge->getContentSize();
    count->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
    count->setPosition(0.5f * badgeSize.width, 0.5f * badgeSize.height);
    badge->addChild(count);
    button->addChild(badge);
    numbers->addItem(button);
    numberButtons.push_back(button.get());
    numberCountLabels.push_back(count.get());

    note->setTag(k);
    GameLogic::setTapCallback(note.get(),
                              [this](cw::MenuItem* sender) { onNoteNumHandler(sender); });
    // The locked number's buttons wear a frame.
    BoardController::addLockFrame(button.get(), b, theme->getGridSelectBorderColor());
    BoardController::addLockFrame(note.get(), b, theme->getGridSelectBorderColor());
    notes->addItem(note);
    noteButtons.push_back(note.get());
    return true;
}

bool GameLayer::buildNumberRows(float w, float h) {
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    const int n = gridPanel->getSide();
    const float toolY = boardBottom - 0.06f * h;
    // Below the tool captions, however tall they come out.
    float toolBottom = toolY;
    for (cw::MenuItemSprite* tool : {undoBtn, redoBtn, eraseBtn, notesBtn, hintBtn, answerBtn}) {
        if (const cw::Node* caption = tool->getChildByTag(BUTTON_LABEL_TAG)) {
            toolBottom =
                std::min(toolBottom, convertToNodeSpace(caption->getWorldBoundingBox().origin).y);
        }
    }
    const float rowTop = std::min(toolY - 0.06f * h, toolBottom - 0.01f * h);
    // The count badges hang 0.35 b below the buttons; all of it stays on the window.
    cw::RefPtr<cw::Sprite> probe = cw::Sprite::createWithSpriteFrameName("num_count_bg.png");
    const float badgeHalf = probe ? 0.5f * probe->getContentSize().height : 0.f;
    const float fit = (rowTop - 0.01f * h - badgeHalf) / 1.35f;
    const float b = std::max(1.f, std::min({0.14f * w, w / static_cast<float>(n + 1), fit}));
    const cw::Size size(b, b);
    const float scale = b / (0.1f * w);
    const cw::Vec2 rowPos(0.5f * w, rowTop - b / 2.f);

    cw::RefPtr<cw::Menu> numbers = cw::Menu::create();
    cw::RefPtr<cw::Menu> notes = cw::Menu::create();
    for (int k = 1; k <= n; ++k) {
        if (!addNumberButton(numbers.get(), notes.get(), k, size, scale, theme)) {
            return false;
        }
    }
    numbers->alignItemsHorizontallyWithPadding(b / static_cast<float>(n));
    notes->alignItemsHorizontallyWithPadding(b / static_cast<float>(n));
    numbers->setPosition(rowPos);
    notes->setPosition(rowPos);
    notes->setVisible(false);
    addChild(numbers);
    addChild(notes);
    numberMenu = numbers.get();
    noteMenu = notes.get();
    return true;
}

// --- loading and saving ---

void GameLayer::setOwnPuzzle(const std::string& puzzle) {
    ownPuzzle = puzzle;
    const SudokuBoardData board = SudokuBoardData::read(puzzle, sudokuMode);
    sudokuDifficulty = difficultyOfTier(StepFinder::rate(board.toPuzzleString(), sudokuMode).tier);
    level = 0;
    updateLevelInfo();
}

bool GameLayer::ownGameDiffers(SUDOKU_MODE mode, const std::string& puzzle) {
    const std::optional<SavedGame> game =
        SavedGame::parse(GameData::getInstance()->getOwnGame(mode).text);
    return game && game->mode == static_cast<int>(mode) &&
           givensOf(game->board, mode) != givensOf(puzzle, mode);
}

void GameLayer::initOwnGame() {
    const GameData::OwnGame saved = GameData::getInstance()->getOwnGame(sudokuMode);
    std::string board = ownPuzzle;
    bool restored = false;
    const std::optional<SavedGame> game = SavedGame::parse(saved.text);
    if (startMoves.empty() && game && game->mode == static_cast<int>(sudokuMode) &&
        game->hasReadableBoard() &&
        givensOf(game->board, sudokuMode) == givensOf(ownPuzzle, sudokuMode)) {
        costTime = game->costTime;
        errorCount = game->errorCount;
        realErrCount = game->realErrCount;
        board = game->board;
        restored = true;
    }
    gridPanel->setSudokuData(board);
    gridPanel->setOptions(GameData::getInstance()->getBoardOptions());
    if (!startMoves.empty()) {
        writeStartMoves();
    }
    if (restored) {
        loadNotes(saved.notes);
        loadHistory(saved.history);
        loadHistory(saved.redo, true);
    }
    updateLevelInfo();
    updateTimeInfo();
    updateErrorInfo();
    updateNumBtns();
    saveCurGameData();
}

void GameLayer::writeStartMoves() {
    const std::string n = std::to_string(gridPanel->getSide());
    const std::optional<GameCode> code = GameCode::parse(
        n + "x" + n + " " + std::string(static_cast<size_t>(gridPanel->getGridCount()), '0') + " " +
        startMoves);
    startMoves.clear();
    if (!code) {
        cw::logWarning("GameLayer: the code's moves do not fit the board, dropped");
        return;
    }
    int last = -1;
    for (const auto& [cell, number] : code->moves) {
        const GridNode* node = gridPanel->getGridNode(cell);
        if (node == nullptr || !node->getIsEditable()) {
            continue;
        }
        const int old = node->getGridNum();
        gridPanel->setGridNum(cell, number, false);
        controller.record(ACTION_TYPE_NUM, cell, number, old);
        last = cell;
    }
    if (last >= 0) {
        gridPanel->setGridNum(last, gridPanel->getGridNode(last)->getGridNum(), true);
    }
}

std::string GameLayer::getGameCode() const {
    GameCode code;
    code.mode = sudokuMode;
    if (gridPanel != nullptr) {
        for (int i = 0; i < gridPanel->getGridCount(); ++i) {
            const GridNode* cell = gridPanel->getGridNode(i);
            const int number = cell != nullptr ? cell->getGridNum() : 0;
            const bool given = cell != nullptr && !cell->getIsEditable();
            code.givens.push_back(given ? number : 0);
            if (!given && number > 0) {
                code.moves.emplace_back(i, number);
            }
        }
    }
    return code.format();
}

bool GameLayer::copyGameCode() const { return PlatformHandler::copyText(getGameCode()); }

void GameLayer::initGameData() {
    if (isOwnGame()) {
        initOwnGame();
        return;
    }
    GameData* data = GameData::getInstance();
    std::string board;
    const std::string saved = data->getUnfinishedGame(sudokuMode);
    bool loaded = false;
    bool restored = false;  // the saved board itself is on the board
    if (!saved.empty()) {
        if (const std::optional<SavedGame> game = SavedGame::parse(saved)) {
            const int count = GameData::getLevelCount(sudokuMode, game->difficulty);
            if (game->mode == static_cast<int>(sudokuMode) &&
                (game->level < 0 || game->level >= count)) {
                cw::log("GameLayer: saved game of level %d outside the list's %d levels, dropped",
                        game->level, count);
                sudokuDifficulty = game->difficulty;
                level = 0;
                board = data->getSudokuPuzzle(sudokuMode, sudokuDifficulty, 0);
            } else if (game->mode == static_cast<int>(sudokuMode)) {
                sudokuDifficulty = game->difficulty;
                level = game->level;
                costTime = game->costTime;
                errorCount = game->errorCount;
                realErrCount = game->realErrCount;
                board = game->board;
                if (!game->hasReadableBoard()) {
                    // The board is lost: the level starts over rather than showing nothing.
                    cw::logWarning("GameLayer: saved board unreadable, level %d starts over",
                                   level);
                    costTime = errorCount = realErrCount = 0;
                    board = data->getSudokuPuzzle(sudokuMode, sudokuDifficulty, level);
                }
            } else {
                cw::logWarning("GameLayer: saved game of mode %d dropped", game->mode);
                sudokuDifficulty = DIFFICULTY_EASY;
                level = 0;
                board = data->getSudokuPuzzle(sudokuMode, 0, 0);
            }
            data->setSudokuDifficulty(sudokuDifficulty);
            data->setCurLevel(level);
            loaded = true;
            restored = board == game->board;
        } else {
            cw::logWarning("GameLayer: damaged saved game dropped: %s", saved.c_str());
        }
    }
    if (!loaded) {
        sudokuDifficulty = data->getSudokuDifficulty();
        level = data->getCurLevel();
        board = data->getSudokuPuzzle(sudokuMode, sudokuDifficulty, level);
    }
    if (board.empty()) {
        cw::log("GameLayer: no puzzle for mode %d, difficulty %d, level %d",
                static_cast<int>(sudokuMode), static_cast<int>(sudokuDifficulty), level);
    }
    gridPanel->setSudokuData(board);
    gridPanel->setOptions(GameData::getInstance()->getBoardOptions());
    if (restored) {
        loadNotes(data->getUnfinishedNotes(sudokuMode));
        loadHistory(data->getUnfinishedHistory(sudokuMode));
        loadHistory(data->getUnfinishedRedo(sudokuMode), true);
    }
    updateLevelInfo();
    updateTimeInfo();
    updateErrorInfo();
    updateNumBtns();
    // The store keeps the game on the board from now on (a dropped save is gone).
    saveCurGameData();
}

std::string GameLayer::getSavedGameText() const {
    SavedGame game;
    game.mode = sudokuMode;
    game.difficulty = sudokuDifficulty;
    game.level = level;
    game.costTime = costTime;
    game.errorCount = errorCount;
    game.realErrCount = realErrCount;
    game.board = gridPanel != nullptr ? gridPanel->getSudokuData() : std::string();
    return game.format();
}

std::string GameLayer::getSavedNotesText() const {
    std::vector<uint32_t> masks;
    if (gridPanel != nullptr) {
        masks.assign(static_cast<size_t>(gridPanel->getGridCount()), 0);
        bool notes[kMaxSide] = {};
        for (const auto& [index, cell] : gridPanel->getGridNodes()) {
            if (index < 0 || index >= gridPanel->getGridCount()) {
                continue;
            }
            cell->getNoteNumVisible(notes);
            for (int k = 0; k < gridPanel->getSide() && k < kMaxSide; ++k) {
                if (notes[k]) {
                    masks[static_cast<size_t>(index)] |= 1u << k;
                }
            }
        }
    }
    return UnfinishedGameExtras::formatNotes(masks);
}

std::string GameLayer::getSavedHistoryText() const {
    return UnfinishedGameExtras::formatHistory(controller.getRecords());
}

void GameLayer::loadNotes(const std::string& text) {
    std::vector<uint32_t> masks;
    if (!UnfinishedGameExtras::parseNotes(text, gridPanel->getGridCount(), gridPanel->getSide(),
                                          masks)) {
        cw::logWarning("GameLayer: saved notes damaged, dropped: %s", text.c_str());
        return;
    }
    for (size_t i = 0; i < masks.size(); ++i) {
        for (int k = 1; k <= gridPanel->getSide(); ++k) {
            if ((masks[i] & (1u << (k - 1))) != 0) {
                gridPanel->setGridNoteNumVisible(static_cast<int>(i), k, true);
            }
        }
    }
}

void GameLayer::loadHistory(const std::string& text, bool redo) {
    std::vector<cw::RefPtr<ActionRecordData>> records;
    if (!UnfinishedGameExtras::parseHistory(text, gridPanel->getGridCount(), gridPanel->getSide(),
                                            records)) {
        cw::logWarning("GameLayer: saved %s list damaged, dropped: %s", redo ? "redo" : "undo",
                       text.c_str());
        return;
    }
    if (redo) {
        controller.setRedoRecords(std::move(records));
    } else {
        controller.setRecords(std::move(records));
    }
}

bool GameLayer::hasNotes() const {
    if (gridPanel == nullptr) {
        return false;
    }
    bool notes[kMaxSide] = {};
    for (const auto& [index, cell] : gridPanel->getGridNodes()) {
        cell->getNoteNumVisible(notes);
        for (int k = 0; k < gridPanel->getSide() && k < kMaxSide; ++k) {
            if (notes[k]) {
                return true;
            }
        }
    }
    return false;
}

void GameLayer::saveCurGameData() {
    isSavePending = false;
    unschedule(kSaveKey);
    if (gridPanel == nullptr) {
        return;
    }
    GameData* data = GameData::getInstance();
    if (isOwnGame()) {
        GameData::OwnGame game;
        if (hasGameToKeep()) {
            game = {getSavedGameText(), getSavedNotesText(), getSavedHistoryText(),
                    UnfinishedGameExtras::formatHistory(controller.getRedoRecords())};
        }
        data->saveOwnGame(sudokuMode, game);
        return;
    }
    if (!hasGameToKeep()) {
        data->removeUnfinishedGame(sudokuMode);
        return;
    }
    data->saveUnfinishedGame(sudokuMode, getSavedGameText(), getSavedNotesText(),
                             getSavedHistoryText(),
                             UnfinishedGameExtras::formatHistory(controller.getRedoRecords()));
}

void GameLayer::markGameChanged() {
    // One save a short while after the first change, not a timer polling for changes.
    if (!isSavePending) {
        isSavePending = true;
        scheduleOnce([this](float) { saveCurGameData(); }, SAVE_INTERVAL_SECONDS, kSaveKey);
    }
}

bool GameLayer::hasGameToKeep() const {
    return !isDiscarded && gridPanel != nullptr && !isGameDecided() &&
           (gridPanel->isDataChanged() || !controller.getRecords().empty() ||
            !controller.getRedoRecords().empty() || hasNotes());
}

void GameLayer::discardSavedGame() {
    isDiscarded = true;
    saveCurGameData();
}

bool GameLayer::isGameDecided() const {
    return errorCount > MAX_ERROR_COUNT || (gridPanel != nullptr && gridPanel->isPuzzleSolved());
}

cw::RefPtr<LevelData> GameLayer::getLevelData() const {
    cw::RefPtr<LevelData> record = LevelData::create();
    record->setLevel(level);
    record->setSudokuMode(sudokuMode);
    record->setSudokuDifficulty(sudokuDifficulty);
    record->setCostTime(costTime);
    record->setErrorCount(errorCount);
    record->setRealErrCount(realErrCount);
    record->setSelectGridIndex(gridPanel != nullptr ? gridPanel->getSelectedGridIndex() : -1);
    record->setSudokuStr(gridPanel != nullptr ? gridPanel->getSudokuData() : std::string());
    record->setNotesStr(getSavedNotesText());
    record->setIsEnableNote(getIsNoteState());
    record->setIsPaused(isPaused);
    record->setActionRecords(controller.getRecords());
    record->setRedoRecords(controller.getRedoRecords());
    return record;
}

void GameLayer::setLevelData(const cw::RefPtr<LevelData>& record) {
    if (!record) {
        return;
    }
    GameData* data = GameData::getInstance();
    level = record->getLevel();
    sudokuDifficulty = record->getSudokuDifficulty();
    if (!isOwnGame()) {
        data->setSudokuMode(record->getSudokuMode());
        data->setSudokuDifficulty(sudokuDifficulty);
        data->setCurLevel(level);
    }
    costTime = record->getCostTime();
    errorCount = record->getErrorCount();
    realErrCount = record->getRealErrCount();
    gridPanel->setSudokuData(record->getSudokuStr());
    loadNotes(record->getNotesStr());
    gridPanel->selectGridNode(record->getSelectGridIndex());
    gridPanel->setOptions(GameData::getInstance()->getBoardOptions());
    controller.setRecords(record->getActionRecords());
    controller.setRedoRecords(record->getRedoRecords());
    enableNoteState(record->getIsEnableNote());
    isPaused = record->getIsPaused();
    // Panels on the scene outlive the old screen: they now act on this one.
    const bool hasPausePanel = relinkPanels();
    if (isPaused && !hasPausePanel && !BoardController::isCoveredByPanel()) {
        showPausePanel();
    }
    updateLevelInfo();
    updateTimeInfo();
    updateErrorInfo();
    refreshRows();
}

bool GameLayer::relinkPanels() {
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

void GameLayer::gameLoop(float /*dt*/) {
    // The clock stops at the deciding move.
    if (isPaused || isGameDecided()) {
        return;
    }
    bump(costTime);
    updateTimeInfo();
    // Saved in the same frame: a later save would wake the loop a second time each second.
    saveCurGameData();
}

void GameLayer::updateTimeInfo() {
    if (timeLabel != nullptr) {
        timeLabel->setString(ZnTools::znTimeToStr(costTime));
    }
}

void GameLayer::updateErrorInfo() {
    if (errorLabel != nullptr) {
        errorLabel->setString(errorText(errorCount));
    }
}

void GameLayer::markAError() {
    ZnSoundEngine::getInstance()->playEffect(kWrongSound);
    if (GameData::getInstance()->getBoardOptions().shake) {
        PlatformHandler::showVibrate();
    }
    bump(errorCount);
    bump(realErrCount);
    updateErrorInfo();
    if (errorCount > MAX_ERROR_COUNT) {
        gameOverHandle(false, 0.f);
    }
}

// --- end of a game ---

void GameLayer::gameOverHandle(bool success, float delay) {
    isSuccess = success;
    recordGameEnd();
    cw::RefPtr<ForbidTouchPanel> blocker = ForbidTouchPanel::create();
    if (!blocker) {
        showGameOverView();
        return;
    }
    if (delay > 0.f) {
        blocker->setForbidTime(delay);
    }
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
    isSavePending = false;
    unschedule(kSaveKey);
    if (isOwnGame()) {
        saveCurGameData();  // counts in no list and no statistics; the saved game goes
        return;
    }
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
    isPaused = true;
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
    hintEliminated.clear();
    isGameRecorded = false;
    costTime = 0;
    errorCount = 0;
    realErrCount = 0;
    isPaused = false;
    controller.clearRecords();
    updateErrorInfo();
    updateTimeInfo();
}

void GameLayer::continueGame() { isPaused = false; }

void GameLayer::restartGame() {
    resetCounters();
    gridPanel->resetPanelData();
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
    const int next = data->getCurLevel() + 1;
    if (next >= GameData::getLevelCount(data->getSudokuMode(), data->getSudokuDifficulty())) {
        cw::log("GameLayer: no level after %d", next - 1);
        return;
    }
    resetCounters();
    data->removeUnfinishedGame(sudokuMode);  // the game left behind is given up
    data->setCurLevel(next);
    initGameData();
    updateNumBtns();
}

void GameLayer::secondChance() {
    isPaused = false;
    isGameRecorded = false;
    errorCount = 0;
    updateErrorInfo();
    saveCurGameData();
}

void GameLayer::showPausePanel() {
    isPaused = true;
    if (cw::RefPtr<PausePanel> panel = PausePanel::create()) {
        panel->setGameLayer(this);
        panel->showPanel();
    }
}

// --- top bar ---

void GameLayer::onBack() {
    saveCurGameData();
    if (isOwnGame()) {
        ScreenArgs args;
        args.mode = sudokuMode;
        Navigator::openFrom(this, Screen::Solver, args);
        return;
    }
    Navigator::openFrom(this, Screen::Level);
}

void GameLayer::onPause() { showPausePanel(); }

void GameLayer::onSettings() { Navigator::openFrom(this, Screen::Settings); }

void GameLayer::onHelp() { Navigator::openFrom(this, Screen::Help); }

void GameLayer::onLayerKeyBack() {
    if (isShowHints) {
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
    if (code == DATA_CHANGE_CODE_BOARD) {
        if (getIsNoteState()) {
            updateNoteBtns();
        } else {
            updateNumBtns();
        }
    } else if (code == DATA_CHANGE_CODE_PLAYER) {
        updateHintBadges();
        if (gridPanel != nullptr) {
            gridPanel->setOptions(GameData::getInstance()->getBoardOptions());
        }
    }
}

void GameLayer::onEnter() {
    BaseLayer::onEnter();
    cw::RefPtr<cw::EventListenerTouchOneByOne> touch = cw::EventListenerTouchOneByOne::create();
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
    schedule([this](float dt) { gameLoop(dt); }, 1.f, kClockKey);
    cw::WeakRef<GameLayer> weak(this);
    cw::RefPtr<cw::EventListenerCustom> background =
        cw::EventListenerCustom::create(cw::Director::EVENT_BACKGROUND, [weak](cw::EventCustom*) {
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
    if (gridPanel != nullptr) {
        gridPanel->removeAListener(this);
    }
    GameData::getInstance()->removeAListener(this);
    BaseLayer::onExit();
}

// --- touches ---

bool GameLayer::onTouchBeganHandler(cw::Touch* touch, cw::Event* /*event*/) {
    if (isShowHints) {
        return true;
    }
    if (controller.selectAt(touch) < 0) {
        return false;
    }
    GameLogic::playButtonSound();  // a touched cell sounds like a button
    writeLockedNumber();
    return true;
}

void GameLayer::onTouchMovedHandler(cw::Touch* touch, cw::Event* /*event*/) {
    if (isShowHints) {
        return;
    }
    controller.selectAt(touch);
}

void GameLayer::onTouchEndedHandler(cw::Touch* touch, cw::Event* /*event*/) {
    if (isShowHints) {
        hideSudokuHints();
        return;
    }
    controller.selectAt(touch);
}

void GameLayer::onTouchCancelledHandler(cw::Touch* touch, cw::Event* event) {
    onTouchEndedHandler(touch, event);
}

// --- tools and numbers ---

bool GameLayer::getIsNoteState() const { return noteSwitch != nullptr && noteSwitch->isSwitchOn(); }

void GameLayer::onNumberHandler(cw::MenuItem* sender) {
    if (sender == nullptr) {
        return;
    }
    const int k = sender->getTag();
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
    if (controller.writeNumber(k) != BoardController::Edit::Done) {
        return;
    }
    const int index = gridPanel->getSelectedGridIndex();
    if (gridPanel->isErrorNum(index)) {
        markAError();
        return;
    }
    gridPanel->showAnimation(index);
    if (gridPanel->isPuzzleSolved()) {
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
    controller.setNote(k, toggle->getSelectedIndex() > 0);
}

void GameLayer::toggleNumberLock(int k) {
    controller.toggleLock(k);
    showNumberLock();
    updateNumBtns();
}

void GameLayer::showNumberLock() { controller.showLock(lockableButtons()); }

std::vector<cw::MenuItem*> GameLayer::lockableButtons() const {
    std::vector<cw::MenuItem*> items(numberButtons.begin(), numberButtons.end());
    items.insert(items.end(), noteButtons.begin(), noteButtons.end());
    return items;
}

void GameLayer::writeLockedNumber() {
    const int k = controller.getLockedNumber();
    GridNode* cell = controller.selectedCell();
    if (k < 1 || cell == nullptr) {
        return;
    }
    if (getIsNoteState()) {
        controller.setNote(k, !cell->getNoteNum(k));
        updateNoteBtns();
    } else if (cell->getGridNum() != k) {
        enterNumber(k);
    }
}

void GameLayer::onErase() { controller.erase(); }

void GameLayer::onUndo() { controller.undo(); }

void GameLayer::onRedo() { controller.redo(); }

void GameLayer::onNotes() { enableNoteState(!getIsNoteState()); }

void GameLayer::enableNoteState(bool on) {
    if (numberMenu == nullptr || noteMenu == nullptr || noteSwitch == nullptr) {
        return;
    }
    numberMenu->setVisible(!on);
    noteMenu->setVisible(on);
    noteSwitch->setSwitchState(on);
    if (on) {
        updateNoteBtns();
    } else {
        updateNumBtns();
    }
    gridPanel->updateNoteState(on);
}

void GameLayer::updateNumBtns() {
    if (gridPanel == nullptr) {
        return;
    }
    const int n = std::min(gridPanel->getSide(), kMaxSide);
    int counts[kMaxSide] = {};
    gridPanel->getEveryNumCount(counts);
    for (int k = 1; k <= n && k <= static_cast<int>(numberButtons.size()); ++k) {
        numberCountLabels[k - 1]->setString(ZnTools::znIntToStr(counts[k - 1]));
        numberButtons[k - 1]->setEnabled(counts[k - 1] > 0);
    }
    if (GameData::getInstance()->getBoardOptions().hideUsedNumbers) {
        for (int k : gridPanel->getPeerNums(-1)) {
            if (cw::MenuItemSprite* button = getNumberButton(k)) {
                button->setEnabled(false);
            }
        }
    }
    // The locked number's button stays live, so that a tap can unlock it.
    if (cw::MenuItemSprite* locked = getNumberButton(controller.getLockedNumber())) {
        locked->setEnabled(true);
    }
}

void GameLayer::refreshRows() {
    updateNumBtns();
    if (getIsNoteState()) {
        updateNoteBtns();
    }
}

void GameLayer::updateNoteBtns() {
    if (gridPanel == nullptr) {
        return;
    }
    bool notes[kMaxSide] = {};
    gridPanel->getSelectGridNoteNumVisible(notes);
    for (size_t i = 0; i < noteButtons.size() && i < static_cast<size_t>(kMaxSide); ++i) {
        noteButtons[i]->setSelectedIndex(notes[i] ? 1 : 0);
    }
}

void GameLayer::updateHintBadges() {
    if (hintBadge == nullptr || answerBadge == nullptr) {
        return;
    }
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    const int hints = GameData::getInstance()->getHintCount();
    if (hints < 1) {
        if (!isNoHintLeft) {
            hintBadge->setColor(theme->getPropNumBgWarnColor());
            answerBadge->setColor(theme->getPropNumBgWarnColor());
            hintBadgeLabel->setString("AD");
            answerBadgeLabel->setString("AD");
            isNoHintLeft = true;
        }
        return;
    }
    if (isNoHintLeft) {
        hintBadge->setColor(theme->getPropNumBgNorColor());
        answerBadge->setColor(theme->getPropNumBgNorColor());
        isNoHintLeft = false;
    }
    hintBadgeLabel->setString(ZnTools::znIntToStr(hints));
    answerBadgeLabel->setString(ZnTools::znIntToStr(hints));
}

void GameLayer::recordAction(ACTION_TYPE type, int cell, int num, int oldNum) {
    controller.record(type, cell, num, oldNum);
}

void GameLayer::onHint() {
    if (isShowHints) {
        advanceSudokuHint();
        return;
    }
    if (GameData::getInstance()->getHintCount() > 0) {
        showSudokuHints();
        return;
    }
    RewardManager::getInstance()->setRewardCallback(this, &GameLayer::getHintsCallback);
    PlatformHandler::showRewardAd();
}

void GameLayer::getHintsCallback(bool success) {
    if (success) {
        GameData::getInstance()->addHint(REWARD_HINTS);
    }
}

void GameLayer::onAnswer() {
    GameData* data = GameData::getInstance();
    if (data->getHintCount() < 1) {
        RewardManager::getInstance()->setRewardCallback(this, &GameLayer::getHintsCallback);
        PlatformHandler::showRewardAd();
        return;
    }
    GridNode* cell = controller.selectedCell();
    if (cell == nullptr ||
        controller.writeNumber(cell->getAnswerNum()) != BoardController::Edit::Done) {
        return;
    }
    const int index = cell->getGridIndex();
    data->reduceHint(1);
    gridPanel->showAnimation(index);
    if (gridPanel->isPuzzleSolved()) {
        gameOverHandle(true, WIN_BLOCK_SECONDS);
    }
}

// --- hints ---

HintLadder::Position GameLayer::hintPosition() const {
    HintLadder::Position position;
    position.mode = sudokuMode;
    position.grid = gridPanel->getPuzzleStr();
    const int cells = static_cast<int>(position.grid.size());
    position.answer.assign(static_cast<size_t>(cells), '0');
    position.notes.assign(static_cast<size_t>(cells), 0);
    bool notes[kMaxSide] = {};
    for (int i = 0; i < cells; ++i) {
        if (GridNode* cell = gridPanel->getGridNode(i)) {
            const std::string answer = SudokuUtils::convertSudokuNumToStr(cell->getAnswerNum());
            position.answer[static_cast<size_t>(i)] = answer.size() == 1 ? answer[0] : '0';
            cell->getNoteNumVisible(notes);
            for (int k = 0; k < cell->getNumCount() && k < kMaxSide; ++k) {
                position.notes[static_cast<size_t>(i)] |= notes[k] ? 1 << k : 0;
            }
        }
    }
    position.eliminated = hintEliminated;
    position.selected = gridPanel->getSelectedGridIndex();
    return position;
}

void GameLayer::showSudokuHints() {
    if (isShowHints || gridPanel == nullptr) {
        return;
    }
    hintLadder = HintLadder::find(hintPosition());
    if (hintLadder->getKind() == HintLadder::Kind::NONE) {
        hintLadder.reset();  // a full, right board: the win is on its way
        return;
    }
    const cw::Size win = getContentSize();
    // Under the board, with a margin to the window's bottom on short (tablet) windows;
    // beside it, over the number block, on a landscape window.
    cw::Size tipsSize(boardSide, std::min(boardSide / 2.f, boardBottom - 0.02f * win.height));
    cw::Vec2 tipsCentre(0.5f * win.width, boardBottom / 2.f);
    if (isLandscape && numberMenu != nullptr && !numberButtons.empty()) {
        const float top = numberButtons.front()->getBoundingBox().getMaxY();
        tipsSize = cw::Size(panelWidth, std::min(top - kLandscapeMargin, 0.5f * boardSide));
        tipsCentre = cw::Vec2(panelLeft + 0.5f * panelWidth, top - 0.5f * tipsSize.height);
    }
    tipsSize.height = std::max(1.f, tipsSize.height);
    controller.getHintPanel().open(this, gridPanel, hintBtn, tipsSize, tipsCentre,
                                   {.climb = [this] { advanceSudokuHint(); },
                                    .apply = [this] { applySudokuHint(); },
                                    .closed = [this] { hideSudokuHints(); }});
    isShowHints = true;
    controller.showHint(*hintLadder);
}

void GameLayer::advanceSudokuHint() {
    if (!isShowHints || !hintLadder) {
        return;
    }
    if (hintLadder->canShow()) {
        hintLadder->show();
        controller.showHint(*hintLadder);
    } else if (hintLadder->getKind() != HintLadder::Kind::NO_SOLUTION) {
        applySudokuHint();
    } else {
        hideSudokuHints();
    }
}

void GameLayer::applySudokuHint() {
    if (!isShowHints || !hintLadder) {
        return;
    }
    GameData* data = GameData::getInstance();
    if (data->getHintCount() < 1) {
        hideSudokuHints();
        RewardManager::getInstance()->setRewardCallback(this, &GameLayer::getHintsCallback);
        PlatformHandler::showRewardAd();
        return;
    }
    controller.applyHint(*hintLadder);
    const std::vector<std::pair<int, int>>& eliminated = hintLadder->getChange().eliminate;
    hintEliminated.insert(hintEliminated.end(), eliminated.begin(), eliminated.end());
    data->reduceHint(1);
    controller.getHintPanel().dismiss();
}

void GameLayer::hideSudokuHints() {
    if (!isShowHints) {
        return;
    }
    cw::RefPtr<cw::Node> self(this);
    isShowHints = false;
    hintLadder.reset();
    controller.getHintPanel().close();
    if (gridPanel->isPuzzleSolved()) {
        gameOverHandle(true, 0.f);
    } else {
        gridPanel->showAnimation(gridPanel->getSelectedGridIndex());
    }
}

// --- widgets ---

cw::MenuItemSprite* GameLayer::getNumberButton(int k) const {
    return k >= 1 && k <= static_cast<int>(numberButtons.size()) ? numberButtons[k - 1] : nullptr;
}

cw::MenuItemToggle* GameLayer::getNoteButton(int k) const {
    return k >= 1 && k <= static_cast<int>(noteButtons.size()) ? noteButtons[k - 1] : nullptr;
}

cw::Label* GameLayer::getNumberCountLabel(int k) const {
    return k >= 1 && k <= static_cast<int>(numberCountLabels.size()) ? numberCountLabels[k - 1]
                                                                     : nullptr;
}

TipsPanel* GameLayer::getTipsPanel() const { return controller.getHintPanel().getPanel(); }

// --- keyboard ---

void GameLayer::pressNumberKey(int k) {
    if (getIsNoteState()) {
        if (cw::MenuItemToggle* toggle = getNoteButton(k)) {
            toggle->activate();
        }
    } else if (cw::MenuItemSprite* button = getNumberButton(k)) {
        if (button->isEnabled()) {
            button->activate();
        }
    }
}

void GameLayer::onKeyPressedHandler(cw::KeyCode key, cw::Event* event) {
    if (key == cw::KeyCode::Back || gridPanel == nullptr) {
        return;  // the back key acts on release, through the layer's routing
    }
    cw::RefPtr<cw::Node> self(this);
    const cw::KeyModifiers mods = cw::EventKeyboard::modifiersOf(event);
    const bool plain = !mods.ctrl && !mods.alt && !mods.shift;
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
    if (!controller.handleHintKey(key, cw::EventKeyboard::modifiersOf(event))) {
        controller.handleKey(key, cw::EventKeyboard::modifiersOf(event));
    }
}

std::vector<ToastBands::Band> GameLayer::getToastBands() const {
    if (gridPanel == nullptr) {
        return {};
    }
    float rowsBottom = gridPanel->getWorldBoundingBox().getMinY();
    for (const cw::Node* node : lockableButtons()) {
        rowsBottom = std::min(rowsBottom, node->getWorldBoundingBox().getMinY());
    }
    for (const cw::Node* node : numberCountLabels) {
        rowsBottom = std::min(rowsBottom, node->getWorldBoundingBox().getMinY());
    }
    const float top = cw::Director::getInstance()->getVisibleSize().height;
    return {{0.f, rowsBottom}, {gridPanel->getWorldBoundingBox().getMaxY(), top}};
}
