#include "board/BoardController.h"

#include <algorithm>
#include <map>

#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Scale9Sprite.h"
#include "kit/GameLogic.h"
#include "kit/ModalPanel.h"
#include "kit/ToastManager.h"
#include "kit/ZnButtonUtils.h"

namespace {

constexpr float kToolScale = 0.9f;
constexpr int kToolSlots = 5;
constexpr const char* kLockFrameName = "lock_frame";
constexpr const char* kHoldKey = "number_hold";

}  // namespace

// --- keys ---

BoardController::KeyAction BoardController::mapKey(cw::KeyCode key, cw::KeyModifiers modifiers) {
    switch (key) {
        case cw::KeyCode::Left:
            return {.command = Command::Move, .dx = -1};
        case cw::KeyCode::Right:
            return {.command = Command::Move, .dx = 1};
        case cw::KeyCode::Up:
            return {.command = Command::Move, .dy = -1};
        case cw::KeyCode::Down:
            return {.command = Command::Move, .dy = 1};
        case cw::KeyCode::Backspace:
        case cw::KeyCode::Delete:
            return {.command = Command::Erase};
        case cw::KeyCode::Enter:
            return {.command = Command::Answer};
        case cw::KeyCode::PadA:
            return {.command = Command::EnterLocked};
        case cw::KeyCode::PadX:
            return {.command = Command::Notes};
        case cw::KeyCode::PadY:
            return {.command = Command::Hint};
        case cw::KeyCode::PadLeftShoulder:
            return {.command = Command::LockPrevious};
        case cw::KeyCode::PadRightShoulder:
            return {.command = Command::LockNext};
        default:
            break;
    }
    const int code = static_cast<int>(key);
    const int digit = code - static_cast<int>(cw::KeyCode::Digit0);
    const int letterIndex = code - static_cast<int>(cw::KeyCode::A);
    const bool isDigit = digit >= 0 && digit <= 9;
    const bool isLetter = letterIndex >= 0 && letterIndex < 26;
    const char letter = isLetter ? static_cast<char>('a' + letterIndex) : '\0';
    if (modifiers.ctrl) {
        if (modifiers.alt) {
            return {};
        }
        switch (letter) {
            case 'z':
                return {.command = modifiers.shift ? Command::Redo : Command::Undo};
            case 'y':
                return {.command = Command::Redo};
            case 'c':
                return {.command = Command::Copy};
            case 'v':
                return {.command = Command::Paste};
            default:
                return {};
        }
    }
    if (modifiers.alt) {
        return {};
    }
    const Command number = modifiers.shift ? Command::Lock : Command::Number;
    if (isDigit && digit >= 1) {
        return {.command = number, .number = digit};
    }
    switch (letter) {
        case 'a':
        case 'b':
        case 'c':
            return {.command = number, .number = 10 + (letter - 'a')};
        case 'n':
            return {.command = Command::Notes};
        case 'h':
            return {.command = Command::Hint};
        case 'u':
            return {.command = Command::Undo};
        default:
            return {};
    }
}

bool BoardController::handleKey(cw::KeyCode key, cw::KeyModifiers modifiers) {
    if (board_ == nullptr || key == cw::KeyCode::Back || isCoveredByPanel()) {
        return false;
    }
    const KeyAction action = mapKey(key, modifiers);
    // A key that stands for a tool button sounds like it; copy and paste have no button.
    auto run = [](const std::function<void()>& fn, bool sound = true) {
        if (!fn) {
            return false;
        }
        if (sound) {
            GameLogic::playButtonSound();
        }
        fn();
        return true;
    };
    switch (action.command) {
        case Command::Move:
            moveSelection(action.dx, action.dy);
            return true;
        case Command::Number:
            if (action.number > board_->getSide() || !commands_.number) {
                return false;
            }
            commands_.number(action.number);
            return true;
        case Command::Lock:
            if (action.number > board_->getSide() || !commands_.lock) {
                return false;
            }
            commands_.lock(action.number);
            return true;
        case Command::Erase:
            return run(commands_.erase);
        case Command::Undo:
            return run(commands_.undo);
        case Command::Redo:
            return run(commands_.redo);
        case Command::Notes:
            return run(commands_.notes);
        case Command::Hint:
            return run(commands_.hint);
        case Command::Answer:
            return run(commands_.answer);
        case Command::LockNext:
        case Command::LockPrevious: {
            if (!commands_.lock) {
                return false;
            }
            const int side = board_->getSide();
            const int at = lockedNumber_;
            const int next = action.command == Command::LockNext ? at % side + 1
                             : at <= 1                           ? side
                                                                 : at - 1;
            commands_.lock(next);
            return true;
        }
        case Command::EnterLocked:
            return run(commands_.enterLocked, false);
        case Command::Copy:
            return run(commands_.copy, false);
        case Command::Paste:
            return run(commands_.paste, false);
        case Command::None:
            break;
    }
    return false;
}

bool BoardController::isCoveredByPanel() { return ModalPanel::isOpen(); }

// --- selection ---

GridNode* BoardController::selectedCell() const {
    if (board_ == nullptr) {
        return nullptr;
    }
    const int index = board_->getSelectedGridIndex();
    return index < 0 ? nullptr : board_->getGridNode(index);
}

void BoardController::moveSelection(int dx, int dy) {
    if (board_ == nullptr || board_->getSide() <= 0) {
        return;
    }
    const int n = board_->getSide();
    const int current = board_->getSelectedGridIndex();
    if (current < 0 || current >= n * n) {
        board_->selectGridNode(0);
        return;
    }
    // Cell 0 is the top left corner; rows run downwards.
    const int x = (current % n + dx % n + n) % n;
    const int y = (current / n + dy % n + n) % n;
    board_->selectGridNode(y * n + x);
}

void BoardController::selectNext() {
    if (board_ == nullptr || board_->getGridCount() <= 0) {
        return;
    }
    const int current = board_->getSelectedGridIndex();
    // With nothing selected the walk starts as if from cell 0.
    const int next = current < 0 ? 1 : current + 1;
    board_->selectGridNode(next % board_->getGridCount());
}

int BoardController::selectAt(const cw::Touch* touch) {
    if (board_ == nullptr) {
        return -1;
    }
    const int index = board_->getTouchGridIndex(touch);
    if (index >= 0) {
        board_->selectGridNode(index);
    }
    return index;
}

// --- editing ---

BoardController::Edit BoardController::writeNumber(int number) {
    GridNode* cell = selectedCell();
    if (cell == nullptr) {
        return Edit::NoCell;
    }
    if (!cell->getIsEditable()) {
        ToastManager::showToastWithPlist("str_no_change", TOAST_SECONDS);
        return Edit::Given;
    }
    const int old = cell->getGridNum();
    if (old == number) {
        return Edit::Unchanged;
    }
    const int index = cell->getGridIndex();
    board_->setGridNum(index, number, true);
    record(ACTION_TYPE_NUM, index, number, old);
    return Edit::Done;
}

BoardController::Edit BoardController::erase() {
    GridNode* cell = selectedCell();
    if (cell == nullptr) {
        return Edit::NoCell;
    }
    if (!cell->getIsEditable()) {
        ToastManager::showToastWithPlist("str_no_erase", TOAST_SECONDS);
        return Edit::Given;
    }
    const int old = cell->getGridNum();
    if (old < 1) {
        return Edit::Unchanged;
    }
    const int index = cell->getGridIndex();
    board_->setGridNum(index, 0, true);
    record(ACTION_TYPE_NUM, index, 0, old);
    return Edit::Done;
}

BoardController::Edit BoardController::setNote(int number, bool shown) {
    GridNode* cell = selectedCell();
    if (cell == nullptr) {
        return Edit::NoCell;
    }
    board_->setSelectGridNoteNumVisible(number, shown);
    record(ACTION_TYPE_NOTE, cell->getGridIndex(), number, shown ? 1 : 0);
    return Edit::Done;
}

// --- number-first entry ---

void BoardController::addLockFrame(cw::MenuItem* button, float side, const cw::Color3B& color) {
    if (button == nullptr) {
        return;
    }
    if (cw::RefPtr<cw::Scale9Sprite> frame = GameLogic::createScale9Spite(
            "area_select_border.png", cw::Size(1.12f * side, 1.12f * side), color)) {
        frame->setPosition(0.5f * side, 0.5f * side);
        frame->setName(kLockFrameName);
        frame->setVisible(false);
        button->addChild(frame);
    }
}

void BoardController::showLock(const std::vector<cw::MenuItem*>& buttons) const {
    for (cw::MenuItem* button : buttons) {
        if (cw::Node* frame =
                button != nullptr ? button->getChildByName(kLockFrameName) : nullptr) {
            frame->setVisible(lockedNumber_ > 0 && button->getTag() == lockedNumber_);
        }
    }
}

void BoardController::watchLongPresses(cw::Node* owner, const std::vector<cw::MenuItem*>& buttons,
                                       std::function<void()> onLocked) {
    if (owner == nullptr) {
        return;
    }
    // Not swallowing: the button's menu still gets the touch and its release.
    for (cw::MenuItem* item : buttons) {
        cw::RefPtr<cw::EventListenerTouchOneByOne> hold = cw::EventListenerTouchOneByOne::create();
        hold->setSwallowTouches(false);
        hold->onTouchBegan = [this, owner, item, onLocked](cw::Touch* t, cw::Event*) {
            const bool live = item->isVisible() && item->getParent() != nullptr &&
                              item->getParent()->isVisible() && item->isEnabled();
            if (!live || !item->getWorldBoundingBox().containsPoint(t->getLocation())) {
                return false;
            }
            const int k = item->getTag();
            heldNumber_ = 0;
            owner->scheduleOnce(
                [this, k, onLocked](float) {
                    heldNumber_ = k;
                    if (lockedNumber_ != k) {
                        lockedNumber_ = k;
                    }
                    if (onLocked) {
                        onLocked();
                    }
                },
                LONG_PRESS_SECONDS, kHoldKey);
            return true;
        };
        hold->onTouchEnded = [owner](cw::Touch*, cw::Event*) { owner->unschedule(kHoldKey); };
        hold->onTouchCancelled = [owner](cw::Touch*, cw::Event*) { owner->unschedule(kHoldKey); };
        owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(hold, item);
    }
}

bool BoardController::takeHeldRelease(int number) {
    if (heldNumber_ == 0 || heldNumber_ != number) {
        return false;
    }
    heldNumber_ = 0;
    return true;
}

// --- undo list ---

void BoardController::record(ACTION_TYPE type, int cell, int number, int oldNumber, bool joined) {
    cw::RefPtr<ActionRecordData> entry = ActionRecordData::create();
    entry->setActionData(type, cell, number, oldNumber);
    entry->setIsJoined(joined && !records_.empty());
    records_.push_back(entry);
    redoRecords_.clear();
    changed();
}

bool BoardController::undo() {
    if (board_ == nullptr) {
        return false;
    }
    if (records_.empty()) {
        ToastManager::showToastWithPlist("str_no_undo", TOAST_SECONDS);
        return false;
    }
    bool joined = true;
    while (joined && !records_.empty()) {
        cw::RefPtr<ActionRecordData> last = records_.back();
        records_.pop_back();
        redoRecords_.push_back(last);
        joined = last->getIsJoined();
        const int index = last->getActionGridIndex();
        board_->selectGridNode(index);
        if (last->getActionType() == ACTION_TYPE_NOTE) {
            board_->setSelectGridNoteNumVisible(last->getActionNum(), last->getOldNum() <= 0);
        } else {
            board_->setGridNum(index, last->getOldNum(), true);
        }
    }
    changed();
    return true;
}

bool BoardController::redo() {
    if (board_ == nullptr) {
        return false;
    }
    if (redoRecords_.empty()) {
        ToastManager::showToastWithPlist("str_no_redo", TOAST_SECONDS);
        return false;
    }
    // The first record of an action, then the ones joined to it.
    bool first = true;
    while (!redoRecords_.empty() && (first || redoRecords_.back()->getIsJoined())) {
        first = false;
        cw::RefPtr<ActionRecordData> next = redoRecords_.back();
        redoRecords_.pop_back();
        records_.push_back(next);
        const int index = next->getActionGridIndex();
        board_->selectGridNode(index);
        if (next->getActionType() == ACTION_TYPE_NOTE) {
            board_->setSelectGridNoteNumVisible(next->getActionNum(), next->getOldNum() > 0);
        } else {
            board_->setGridNum(index, next->getActionNum(), true);
        }
    }
    changed();
    return true;
}

void BoardController::changed() const {
    if (onChange_) {
        onChange_();
    }
}

// --- tool row ---

cw::RefPtr<cw::Menu> BoardController::buildToolRow(const std::vector<Tool>& tools, float side) {
    cw::RefPtr<cw::Menu> menu = cw::Menu::create();
    float buttonWidth = 0.f;
    for (const Tool& tool : tools) {
        cw::RefPtr<cw::MenuItemSprite> button =
            GameLogic::createIconBtn(tool.picture, tool.textKey);
        if (!button) {
            return nullptr;
        }
        button->setScale(kToolScale);
        std::function<void()> handler = tool.handler;
        GameLogic::setTapCallback(button.get(), [handler](cw::MenuItem*) {
            if (handler) {
                handler();
            }
        });
        menu->addItem(button);
        if (tool.slot != nullptr) {
            *tool.slot = button.get();
        }
        buttonWidth = button->getContentSize().width * kToolScale;
    }
    const float slots = static_cast<float>(std::max<size_t>(kToolSlots, tools.size()));
    menu->alignItemsHorizontallyWithPadding((side - slots * buttonWidth) / slots);
    // A caption wider than its slot (de, ru, fr) is made smaller, not run into its neighbour.
    const float captionRoom = 0.96f * side / slots / kToolScale;
    for (const cw::RefPtr<cw::Node>& child : menu->getChildren()) {
        ZnButtonUtils::fitCaption(dynamic_cast<cw::MenuItem*>(child.get()), captionRoom);
    }
    return menu;
}

void BoardController::showHint(const HintLadder& ladder) {
    if (board_ == nullptr) {
        return;
    }
    if (ladder.getFocusCell() >= 0) {
        board_->selectGridNode(ladder.getFocusCell());
    }
    // Candidates from the board: each marked cell shows the step's numbers in their colours.
    const int side = board_->getSide();
    std::map<int, std::vector<int>> marks;
    const HintLadder::Marks drawn = ladder.getMarks();
    auto mark = [&](const std::vector<std::pair<int, int>>& list, int kind) {
        for (const auto& [cell, number] : list) {
            std::vector<int>& m = marks[cell];
            m.resize(static_cast<size_t>(side), HINT_MARK_NONE);
            if (number >= 1 && number <= side) {
                m[static_cast<size_t>(number - 1)] = kind;
            }
        }
    };
    mark(drawn.keys, HINT_MARK_KEY);
    mark(drawn.links, HINT_MARK_LINK);
    mark(drawn.eliminations, HINT_MARK_GONE);
    board_->showHintView(ladder.getUnits(), ladder.getCells(), marks);
    hintPanel_.write(ladder);
}

void BoardController::applyHint(const HintLadder& ladder) {
    if (board_ == nullptr) {
        return;
    }
    const HintLadder::Change& change = ladder.getChange();
    bool joined = false;
    auto recordJoined = [&](ACTION_TYPE type, int cell, int number, int oldNumber) {
        record(type, cell, number, oldNumber, joined);
        joined = true;
    };
    int focus = ladder.getFocusCell();
    for (int cell : change.erase) {
        if (GridNode* node = board_->getGridNode(cell)) {
            const int old = node->getGridNum();
            board_->setGridNum(cell, 0, true);
            recordJoined(ACTION_TYPE_NUM, cell, 0, old);
        }
    }
    for (const auto& [cell, number] : change.place) {
        if (GridNode* node = board_->getGridNode(cell)) {
            const int old = node->getGridNum();
            board_->selectGridNode(cell);
            board_->setGridNum(cell, number, true);
            recordJoined(ACTION_TYPE_NUM, cell, number, old);
            focus = cell;
        }
    }
    auto setNote = [&](int cell, int number, bool shown) {
        board_->selectGridNode(cell);
        board_->setSelectGridNoteNumVisible(number, shown);
        recordJoined(ACTION_TYPE_NOTE, cell, number, shown ? 1 : 0);
    };
    for (const auto& [cell, number] : change.removeNotes) {
        setNote(cell, number, false);
    }
    for (const auto& [cell, number] : change.addNotes) {
        setNote(cell, number, true);
    }
    if (focus >= 0) {
        board_->selectGridNode(focus);
    }
}

bool BoardController::handleHintKey(cw::KeyCode key, cw::KeyModifiers modifiers) {
    if (!hintPanel_.isOpen()) {
        return false;
    }
    if (key == cw::KeyCode::Back) {
        return true;  // on release, the screen's back routing closes the hint
    }
    if (mapKey(key, modifiers).command == Command::Hint) {
        hintPanel_.climb();
    } else {
        hintPanel_.dismiss();
    }
    return true;
}
