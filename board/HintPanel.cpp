/*
 * Puts a hint over a board screen: open() shades the screen, lifts the board and shows a panel,
 * write() fills that panel from a ladder, and close() undoes it all. Taps come back from the panel
 * through callbacks made by guarded(), which do nothing once the screen is gone. open_ stays true
 * even when no panel could be made, so close() goes by that flag and still clears the shade.
 * write() needs a panel on the scene and otherwise returns without effect.
 */
#include "board/HintPanel.h"

#include <string>
#include <utility>
#include <vector>

#include "board/GridPanel.h"
#include "core/HintWording.h"
#include "engine/platform/Director.h"
#include "engine/scene/LayerColor.h"
#include "kit/GameLogic.h"
#include "kit/ZnTextManager.h"

namespace {

constexpr uint8_t kMaskAlpha = 150;

}  // namespace

void HintPanel::open(cw::Node* screen, GridPanel* board, cw::Node* hintTool, const cw::Size& size,
                     const cw::Vec2& centre, Actions actions) {
    close();
    if (screen == nullptr || board == nullptr) {
        return;
    }
    // Set before the guarded() calls below, since guarded() copies this reference into the
    // callbacks it returns.
    screen_ = cw::WeakRef<cw::Node>(screen);
    board_ = board;
    actions_ = std::move(actions);
    open_ = true;
    // Over the whole window, also where the screen is a column in it.
    const cw::Size win = cw::Director::getInstance()->getVisibleSize();
    if (cw::RefPtr<cw::LayerColor> mask =
            cw::LayerColor::create(cw::Color4B(0, 0, 0, kMaskAlpha), win.width, win.height)) {
        mask->setPosition(screen->convertToNodeSpace(cw::Vec2::ZERO));
        screen->addChild(mask, MASK_Z_ORDER, MASK_TAG);
    }
    // The old z-order is kept for close(). A board at 2 moves to 3 to clear the shade, while one
    // already at 5 stays there.
    boardZ_ = board->getLocalZOrder();
    if (boardZ_ <= MASK_Z_ORDER) {
        board->setLocalZOrder(MASK_Z_ORDER + 1);
    }
    cw::RefPtr<TipsPanel> tips = TipsPanel::create(size);
    if (!tips) {
        return;
    }
    tips->setPosition(centre);
    tips->setCloseCallback(guarded(actions_.closed));
    tips->setTapTarget(hintTool, guarded(actions_.climb));
    tips->showPanel();
    panel_ = cw::WeakRef<TipsPanel>(tips.get());
}

void HintPanel::write(const HintLadder& ladder) const {
    TipsPanel* tips = getPanel();
    if (tips == nullptr || board_ == nullptr) {
        return;
    }
    const HintWording wording(board_->getSudokuMode(),
                              [](const std::string& key) { return text(key); });
    const std::function<void()> climb = guarded(actions_.climb);
    const std::function<void()> apply = guarded(actions_.apply);
    std::vector<std::pair<std::string, std::function<void()>>> buttons;
    switch (ladder.getKind()) {
        case HintLadder::Kind::WRONG_NUMBER:
            buttons = {{text("tool_erase"), apply}};
            break;
        case HintLadder::Kind::WRONG_NOTES:
        case HintLadder::Kind::STEP:
            // Show wins over Next when the ladder allows both. The two run the same climb action,
            // and a ladder that allows neither leaves Apply alone.
            if (ladder.canShow()) {
                buttons = {{text("hint_btn_show"), climb}, {text("hint_btn_apply"), apply}};
            } else if (ladder.canWalk()) {
                buttons = {{text("hint_btn_next"), climb}, {text("hint_btn_apply"), apply}};
            } else {
                buttons = {{text("hint_btn_apply"), apply}};
            }
            break;
        case HintLadder::Kind::NO_STEP:
            buttons = {{text("hint_btn_reveal"), apply}};
            break;
        default:
            break;
    }
    // Buttons go in before the text because they decide how much height setMsg() has to fit it
    // into.
    tips->setButtons(buttons);
    const std::string title = ladder.getTitle(wording);
    tips->setMsg((title.empty() ? std::string() : title + "\n") + ladder.getMessage(wording));
}

void HintPanel::climb() const {
    if (open_) {
        GameLogic::playButtonSound();  // as the hint tool
        guarded(actions_.climb)();
    }
}

void HintPanel::dismiss() {
    if (TipsPanel* tips = getPanel()) {
        tips->removePanel();
    } else if (open_) {
        // With no panel on the scene there is no close callback to fire, so the action runs from
        // here.
        guarded(actions_.closed)();
    }
}

void HintPanel::close() {
    if (!open_) {
        return;
    }
    // Cleared before the teardown, so a close() reached from within it returns at once.
    open_ = false;
    if (cw::Node* screen = screen_.get()) {
        screen->removeChildByTag(MASK_TAG);
        // board_ is a plain pointer to a child of the screen, so it is used only inside this check
        // that the screen lives.
        if (board_ != nullptr) {
            board_->setLocalZOrder(boardZ_);
            board_->hideGridHints();
        }
    }
    if (TipsPanel* tips = getPanel()) {
        // Emptied first, or removePanel() would run the closed action.
        tips->setCloseCallback({});
        tips->removePanel();
    }
    panel_.reset();
    screen_.reset();
    board_ = nullptr;
}

// The callback holds copies of the weak reference and the action, so it stays usable after close()
// resets screen_ or a later open() replaces actions_.
std::function<void()> HintPanel::guarded(const std::function<void()>& action) const {
    // The actions reach into the screen, which can go before the panel leaves the scene.
    return [weak = screen_, action] {
        if (weak.get() != nullptr && action) {
            action();
        }
    };
}

TipsPanel* HintPanel::getPanel() const {
    // A panel can outlive its place on the scene while something still holds it, so having a
    // parent is tested too.
    TipsPanel* tips = panel_.get();
    return tips != nullptr && tips->getParent() != nullptr ? tips : nullptr;
}
