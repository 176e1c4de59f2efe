/*
 * Turns keys, touches and tool taps into edits of one BoardState and keeps the board widget in
 * step with it. An edit is built as a Move and goes through play(), which applies it, records it
 * for undo, redraws, moves the selection and reports the change. Both the undo and the redo list
 * hold moves in their forward direction, so undo applies an inverse and redo applies the entry
 * itself. Loading and restoring replace the state and both lists without reporting a change. A
 * hint is a ladder of steps held beside the state: repeated calls climb it, and its last step is
 * applied as one ordinary move.
 */
#include "board/BoardController.h"

#include <algorithm>
#include <map>

#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scale9Sprite.h"
#include "kit/GameLogic.h"
#include "kit/ModalPanel.h"
#include "kit/ToastManager.h"
#include "kit/ZnButtonUtils.h"

namespace {

constexpr float kToolScale = 0.9f;
// Least number of slots the tool row is divided into, so a row of three tools is spaced like a row
// of five.
constexpr int kToolSlots = 5;
// The name ties addLockFrame(), which creates the frame, to showLock(), which looks it up again
// among the button's children.
constexpr const char* kLockFrameName = "lock_frame";
// One key for the hold timer of each button, so a release can cancel the timer without knowing
// which button started it.
constexpr const char* kHoldKey = "number_hold";

}  // namespace

// --- keys ---

BoardController::KeyAction BoardController::mapKey(cw::KeyCode key, cw::KeyModifiers modifiers) {
    // These keys are settled before the modifiers are looked at, so Ctrl+Left still moves and
    // Shift+Enter still answers.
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
    // The subtractions rely on Digit0 to Digit9 and A to Z being consecutive codes. A key that is
    // no letter leaves letter at '\0', which falls to the default of both switches below.
    const int code = static_cast<int>(key);
    const int digit = code - static_cast<int>(cw::KeyCode::Digit0);
    const int letterIndex = code - static_cast<int>(cw::KeyCode::A);
    const bool isDigit = digit >= 0 && digit <= 9;
    const bool isLetter = letterIndex >= 0 && letterIndex < 26;
    const char letter = isLetter ? static_cast<char>('a' + letterIndex) : '\0';
    // Each path in this block returns, so a Ctrl combination never reaches the plain letters:
    // Ctrl+C copies instead of entering 12.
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
    // Shift changes only what is done with a number: 5 enters it, Shift+5 locks it.
    const Command number = modifiers.shift ? Command::Lock : Command::Number;
    // Digit 0 is left out here and ends as no command, since 0 stands for an empty cell in the
    // state.
    if (isDigit && digit >= 1) {
        return {.command = number, .number = digit};
    }
    switch (letter) {
        case 'a':
        case 'b':
        case 'c':
            // a, b and c give 10, 11 and 12 whatever the board size; handleKey() turns down
            // numbers larger than the side.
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

// Returns true only when the key was used. A command whose callback is not set returns false, as
// if the key meant nothing.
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
            // On a 9x9 board the key a maps to 10 and is refused here, before the callback could
            // see a number the board does not have.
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
            // Steps through 1 to side in a ring, with 0 meaning no lock. With side 9, next takes 0
            // to 1, 4 to 5 and 9 to 1; previous takes 0 and 1 to 9, and 5 to 4.
            const int next = action.command == Command::LockNext ? at % side + 1
                             : at <= 1                           ? side
                                                                 : at - 1;
            // lockedNumber_ is only read here; taking over the new number is left to the callback.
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

// --- the state ---

void BoardController::load(const BoardState& state, Moves undo, Moves redo) {
    // Comes before the state is replaced: the ladder was worked out for the old position, and the
    // closed callback still finds that position in place.
    closeHint();
    state_ = state;
    undo_ = std::move(undo);
    redo_ = std::move(redo);
    selected_ = -1;
    draw(false);
    // The last empty cell, else the first open one, else the first.
    int choice = -1;
    int firstOpen = -1;
    // Walking backwards, the first empty cell met is the last one on the board and ends the loop.
    // On a full board firstOpen is overwritten at each cell that is not given, so it ends as the
    // lowest such index.
    for (int i = state_.getCellCount() - 1; i >= 0; --i) {
        if (state_.getNumber(i) == 0) {
            choice = i;
            break;
        }
        if (!state_.isGiven(i)) {
            firstOpen = i;
        }
    }
    // When every cell is given, firstOpen is still -1 and max() turns it into cell 0.
    select(choice >= 0 ? choice : std::max(firstOpen, 0));
}

// Unlike load(), this takes the selection from the snapshot; select() turns an index outside the
// board into no selection.
void BoardController::restore(const Snapshot& snapshot) {
    closeHint();
    state_ = snapshot.state;
    undo_ = snapshot.undo;
    redo_ = snapshot.redo;
    selected_ = -1;
    draw(false);
    select(snapshot.selected);
}

// Feedback is on for play, undo and redo, and off when a state is loaded, restored or merely
// redrawn.
void BoardController::draw(bool feedback) const {
    if (board_ != nullptr) {
        board_->showState(state_, feedback);
    }
}

void BoardController::redraw() const { draw(false); }

// Returns false when the move alters nothing. In that case the redo list, the selection and the
// listener are left alone.
bool BoardController::play(const Move& move, int focus) {
    const Move back = state_.apply(move);
    if (back.empty()) {
        return false;
    }
    // apply() returns the way back, covering what really changed. Its inverse is therefore the
    // forward move without parts that had no effect, and that is what the list keeps.
    undo_.push_back(back.inverse());
    // The redo entries were recorded against the position before this move, so they no longer fit.
    redo_.clear();
    draw(true);
    // A focus that is no cell, such as -1, keeps the current selection.
    if (state_.isCell(focus)) {
        select(focus);
    }
    // Comes last, so the listener sees the state, both lists and the selection already updated.
    changed();
    return true;
}

// --- selection ---

void BoardController::select(int cell) {
    // Keeps selected_ either a valid cell or -1; the board is told of -1 too, so its highlight
    // follows.
    selected_ = state_.isCell(cell) ? cell : -1;
    if (board_ != nullptr) {
        board_->selectGridNode(selected_);
    }
}

void BoardController::moveSelection(int dx, int dy) {
    const int n = state_.getSide();
    // An empty state has side 0, and the remainders below would divide by zero.
    if (n <= 0) {
        return;
    }
    const int current = getSelected();
    if (current < 0) {
        select(0);
        return;
    }
    // Cell 0 is the top left corner; rows run downwards.
    const int x = (current % n + dx % n + n) % n;
    // Adding n keeps the remainder from going negative, so moves wrap within the same row or
    // column. With n = 9, up from row 0 gives (0 - 1 + 9) % 9 = 8, the bottom row, and left from
    // column 0 gives column 8.
    const int y = (current / n + dy % n + n) % n;
    select(y * n + x);
}

void BoardController::selectNext() {
    const int count = state_.getCellCount();
    if (count <= 0) {
        return;
    }
    // With nothing selected the walk starts as if from cell 0.
    const int current = getSelected();
    const int next = current < 0 ? 1 : current + 1;
    // After the last cell the walk returns to the first: on 81 cells, 80 gives 81 % 81 = 0.
    select(next % count);
}

int BoardController::selectAt(const cw::Touch* touch) {
    if (board_ == nullptr) {
        return -1;
    }
    const int index = board_->getTouchGridIndex(touch);
    // A touch beside the grid keeps the selection; the caller learns of it from the negative
    // result.
    if (index >= 0) {
        select(index);
    }
    return index;
}

// --- editing ---

BoardController::Edit BoardController::writeNumber(int number) {
    const int cell = getSelected();
    if (cell < 0) {
        return Edit::NoCell;
    }
    if (state_.isGiven(cell)) {
        ToastManager::showToastWithPlist("str_no_change", TOAST_SECONDS);
        return Edit::Given;
    }
    // Writing the number already there is no toggle: the cell keeps it and no undo entry is made.
    if (state_.getNumber(cell) == number) {
        return Edit::Unchanged;
    }
    // Whatever placeMove() includes for autoRemoveNotes_ is part of the same move, so a single
    // undo takes it all back.
    return play(state_.placeMove(cell, number, autoRemoveNotes_)) ? Edit::Done : Edit::Unchanged;
}

BoardController::Edit BoardController::erase() {
    const int cell = getSelected();
    if (cell < 0) {
        return Edit::NoCell;
    }
    if (state_.isGiven(cell)) {
        ToastManager::showToastWithPlist("str_no_erase", TOAST_SECONDS);
        return Edit::Given;
    }
    // Erasing is placing 0, with the automatic note removal switched off.
    return play(state_.placeMove(cell, 0, false)) ? Edit::Done : Edit::Unchanged;
}

BoardController::Edit BoardController::setNote(int number, bool shown) {
    const int cell = getSelected();
    if (cell < 0) {
        return Edit::NoCell;
    }
    // Refused without a toast, unlike a number or an erase on a given cell; the result alone tells
    // the caller.
    if (state_.isGiven(cell)) {
        return Edit::Given;
    }
    return play(state_.noteMove(cell, number, shown)) ? Edit::Done : Edit::Unchanged;
}

bool BoardController::fillNotes() { return play(state_.fillNotesMove()); }

// --- number-first entry ---

void BoardController::addLockFrame(cw::MenuItem* button, float side, const cw::Color3B& color) {
    if (button == nullptr) {
        return;
    }
    // The frame is 12 percent larger than the button and centred on it: side 100 gives 112 x 112
    // at (50, 50). It starts hidden until showLock() finds its number locked.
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
            // A button's tag is its number. The test for more than 0 keeps a button tagged 0 from
            // lighting up while nothing is locked.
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
            // The parent's visibility is checked as well, because a button inside a hidden menu
            // may still be marked visible itself.
            const bool live = item->isVisible() && item->getParent() != nullptr &&
                              item->getParent()->isVisible() && item->isEnabled();
            if (!live || !item->getWorldBoundingBox().containsPoint(t->getLocation())) {
                return false;
            }
            const int k = item->getTag();
            // Drops a mark left by an earlier hold whose release was not taken, so it cannot be
            // mistaken for the release of this press.
            heldNumber_ = 0;
            // The timer runs on owner, and the number is read at the press, so a later change of
            // the tag does not alter what gets locked.
            owner->scheduleOnce(
                [this, k, onLocked](float) {
                    // Set even if the number was locked already, since the release that follows
                    // has to be recognised as the end of a hold.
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
        // Letting go before LONG_PRESS_SECONDS removes the timer, so a short tap does not lock the
        // number.
        hold->onTouchEnded = [owner](cw::Touch*, cw::Event*) { owner->unschedule(kHoldKey); };
        hold->onTouchCancelled = [owner](cw::Touch*, cw::Event*) { owner->unschedule(kHoldKey); };
        owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(hold, item);
    }
}

// Tells the release that ends a long press from an ordinary tap. After a hold on 5 it returns true
// once for 5 and clears the mark, so the next tap on 5 gives false.
bool BoardController::takeHeldRelease(int number) {
    if (heldNumber_ == 0 || heldNumber_ != number) {
        return false;
    }
    heldNumber_ = 0;
    return true;
}

// --- undo and redo lists ---

namespace {

// The cell to select after an undo or redo; -1 for an empty move, which select() turns into no
// selection.
int firstCell(const BoardState::Move& move) {
    return move.changes.empty() ? -1 : move.changes.front().cell;
}

}  // namespace

bool BoardController::undo() {
    if (undo_.empty()) {
        ToastManager::showToastWithPlist("str_no_undo", TOAST_SECONDS);
        return false;
    }
    // A copy, since pop_back() destroys the entry while it is still needed for the inverse and the
    // selection.
    const Move last = undo_.back();
    undo_.pop_back();
    // What it really did, as it is done again.
    redo_.push_back(state_.apply(last.inverse()));
    draw(true);
    select(firstCell(last));
    changed();
    return true;
}

bool BoardController::redo() {
    if (redo_.empty()) {
        ToastManager::showToastWithPlist("str_no_redo", TOAST_SECONDS);
        return false;
    }
    const Move next = redo_.back();
    redo_.pop_back();
    // apply() gives the way back, so it is inverted to store the forward direction. play() is not
    // used here because it would clear the rest of the redo list.
    undo_.push_back(state_.apply(next).inverse());
    draw(true);
    select(firstCell(next));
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
        // Copied into the callback because the tools belong to the caller and need not live until
        // the tap.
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
        // The last button's scaled width stands for all of them in the spacing, which expects
        // icons of equal width.
        buttonWidth = button->getContentSize().width * kToolScale;
    }
    const float slots = static_cast<float>(std::max<size_t>(kToolSlots, tools.size()));
    // The width left over is shared out per slot: side 500 with 5 slots and buttons 80 wide gives
    // (500 - 400) / 5 = 20.
    menu->alignItemsHorizontallyWithPadding((side - slots * buttonWidth) / slots);
    // A caption wider than its slot (de, ru, fr) is made smaller, not run into its neighbour.
    const float captionRoom = 0.96f * side / slots / kToolScale;
    // The room is divided by the button scale because the caption is scaled along with its button:
    // side 500 and 5 slots give 96 on screen, about 106.7 in the button's own units.
    for (const cw::RefPtr<cw::Node>& child : menu->getChildren()) {
        ZnButtonUtils::fitCaption(dynamic_cast<cw::MenuItem*>(child.get()), captionRoom);
    }
    return menu;
}

// --- the hint ---

HintLadder::Position BoardController::hintPosition() const {
    HintLadder::Position position;
    position.mode = state_.getMode();
    position.grid = state_.gridString();
    position.answer = state_.answerString();
    position.notes = state_.getNoteMasks();
    // Without a callback the eliminations count as valid. When it returns false they are left out,
    // and the search does not build on them.
    if (!hintFlow_.eliminationsHold || hintFlow_.eliminationsHold()) {
        position.eliminated = state_.getEliminations();
    }
    position.selected = getSelected();
    return position;
}

void BoardController::hint() {
    if (board_ == nullptr) {
        return;
    }
    // With a ladder open, each call goes one step further: show while there is more to show, then
    // walk, then apply. A position without a solution has nothing to apply, so its last step
    // closes the hint.
    if (hintLadder_) {
        if (hintLadder_->canShow()) {
            hintLadder_->show();
            showHint();
        } else if (hintLadder_->canWalk()) {
            hintLadder_->walk();
            showHint();
        } else if (hintLadder_->getKind() != HintLadder::Kind::NO_SOLUTION) {
            applyHint();
        } else {
            closeHint();
        }
        return;
    }
    HintLadder ladder = HintLadder::find(hintPosition());
    // The ladder is not stored in this case, so no panel opens and the next call searches afresh.
    if (ladder.getKind() == HintLadder::Kind::NONE) {
        if (hintFlow_.nothing) {
            hintFlow_.nothing();
        }
        return;
    }
    // Stored before the panel opens, because showHint() and the panel's callbacks all work on
    // hintLadder_.
    hintLadder_ = std::move(ladder);
    hintPanel_.open(hintFlow_.screen, board_, hintFlow_.hintTool, hintFlow_.size, hintFlow_.centre,
                    {.climb = [this] { hint(); },
                     .apply = [this] { applyHint(); },
                     .closed = [this] { closeHint(); }});
    showHint();
}

void BoardController::showHint() {
    if (board_ == nullptr || !hintLadder_) {
        return;
    }
    const HintLadder& ladder = *hintLadder_;
    if (ladder.getFocusCell() >= 0) {
        select(ladder.getFocusCell());
    }
    // Candidates from the board: each marked cell shows the step's numbers in their colours.
    const int side = state_.getSide();
    std::map<int, std::vector<int>> marks;
    const HintLadder::Marks drawn = ladder.getMarks();
    auto mark = [&](const std::vector<std::pair<int, int>>& list, int kind) {
        for (const auto& [cell, number] : list) {
            std::vector<int>& m = marks[cell];
            // Only the first mark of a cell fills the list; later calls find it at full size and
            // keep what is there. Number n sits at index n - 1.
            m.resize(static_cast<size_t>(side), HINT_MARK_NONE);
            if (number >= 1 && number <= side) {
                m[static_cast<size_t>(number - 1)] = kind;
            }
        }
    };
    // The order decides overlaps: a number listed both as key and as elimination in one cell ends
    // up as HINT_MARK_GONE.
    mark(drawn.keys, HINT_MARK_KEY);
    mark(drawn.links, HINT_MARK_LINK);
    mark(drawn.eliminations, HINT_MARK_GONE);
    board_->showHintView(ladder.getUnits(), ladder.getCells(), marks);
    board_->showHintLinks(ladder.getDrawnLinks(), drawn.eliminations);
    hintPanel_.write(ladder);
}

void BoardController::applyHint() {
    if (!hintLadder_) {
        return;
    }
    if (hintLadder_->getKind() == HintLadder::Kind::NO_SOLUTION) {
        closeHint();
        return;
    }
    // Asked before anything is changed, so a refusal leaves the board as it was; the refused
    // callback runs once the hint is closed.
    if (hintFlow_.canPay && !hintFlow_.canPay()) {
        closeHint();
        if (hintFlow_.refused) {
            hintFlow_.refused();
        }
        return;
    }
    // Built on a copy, part after part, so that each part sees the ones before it.
    const HintLadder::Change& change = hintLadder_->getChange();
    BoardState scratch = state_;
    Move move;
    // Applies a part to the copy and appends what it really did. A number erased and then placed
    // in the same cell is thus recorded as two changes that follow on from each other.
    auto add = [&](const Move& part) { move.append(scratch.apply(part).inverse()); };
    int focus = hintLadder_->getFocusCell();
    for (int cell : change.erase) {
        add(scratch.placeMove(cell, 0, false));
    }
    for (const auto& [cell, number] : change.place) {
        add(scratch.placeMove(cell, number, autoRemoveNotes_));
        // The last placed cell takes the selection; without a placement the ladder's own focus
        // cell keeps it.
        focus = cell;
    }
    for (const auto& [cell, number] : change.removeNotes) {
        add(scratch.noteMove(cell, number, false));
    }
    for (const auto& [cell, number] : change.addNotes) {
        add(scratch.noteMove(cell, number, true));
    }
    add(scratch.eliminateMove(change.eliminate, BoardState::Mark::Hint));
    board_->hideGridHints();
    // The real state changes only here, in a single move, so one undo takes back the whole hint.
    play(move, focus);
    if (hintFlow_.paid) {
        hintFlow_.paid();
    }
    // Last, because change refers into the ladder that closeHint() destroys.
    closeHint();
}

void BoardController::closeHint() {
    if (!hintLadder_) {
        return;
    }
    // Cleared before the panel and the callbacks are called: should one of them come back to
    // closeHint(), it finds no ladder and returns at once.
    hintLadder_.reset();
    if (board_ != nullptr) {
        board_->hideGridHints();
    }
    hintPanel_.close();
    if (hintFlow_.closed) {
        hintFlow_.closed();
    }
}

// While the panel is open, every key is reported as used. Pressing 5 then only dismisses the hint
// and writes nothing, while the hint key climbs to the next step.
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
