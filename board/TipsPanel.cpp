/*
 * Shows a message box with optional buttons and decides what a tap means while it is up. setMsg()
 * and setButtons() may come in either order, since both end in fitMessage(), which sizes the text
 * for the room the buttons leave. After showPanel(), a tap goes to onTap(), which tries the
 * buttons, then the tap target, and otherwise removes the panel. Actions may replace the buttons
 * or remove the panel while they run, so the code that calls them holds its own references and
 * copies.
 */
#include "board/TipsPanel.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/event/Touch.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "kit/ColorThemeManager.h"
#include "kit/GameLogic.h"
#include "kit/ModalPanel.h"
#include "kit/ZnLabelUtils.h"

namespace {

constexpr float kFontSize = 46.f;
// The last size tried: stepping down by 3 from 46 lands exactly on 28.
constexpr float kSmallestFontSize = 28.f;
constexpr float kWrapRatio = 0.8f;
// With buttons the message takes the upper 70 % of the box, the buttons the rest.
constexpr float kButtonRowY = 0.16f;
// Centred at 0.16 of the height, the buttons span 0.06 to 0.26 of it.
constexpr float kButtonHeight = 0.2f;
constexpr float kButtonFontSize = 40.f;

}  // namespace

cw::RefPtr<TipsPanel> TipsPanel::create(const cw::Size& size) {
    auto panel = cw::makeRef<TipsPanel>();
    return panel->initPanel(size) ? panel : nullptr;
}

bool TipsPanel::initPanel(const cw::Size& size) {
    if (!cw::Node::init()) {
        return false;
    }
    // An empty box would leave the message no width to wrap in and no height to fit.
    if (size.width <= 0.f || size.height <= 0.f) {
        cw::logWarning("TipsPanel: bad size %.1f x %.1f", size.width, size.height);
        return false;
    }
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    cw::RefPtr<cw::Scale9Sprite> bg =
        GameLogic::createScale9Spite(GameLogic::BUTTON_PICTURE, size, theme->getPanelBgColor());
    if (!bg) {
        return false;
    }
    bg->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
    // The box is centred on the panel's origin, so setting the panel's position places the middle
    // of the box.
    bg->setPosition(0.f, 0.f);
    addChild(bg);
    // A plain pointer suffices, because the child list keeps the background alive as long as the
    // panel holds it.
    background_ = bg.get();

    cw::RefPtr<cw::Label> label = ZnLabelUtils::createLabelWithFontSizeAndColor(
        "", kFontSize, theme->getPanelInfoFontColor());
    if (!label) {
        return false;
    }
    label->setMaxLineWidth(kWrapRatio * size.width);
    label->setHorizontalAlignment(cw::TextHAlignment::Center);
    label->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
    label->setPosition(0.5f * size.width, 0.5f * size.height);
    bg->addChild(label);
    msgLabel = label.get();
    return true;
}

void TipsPanel::setMsg(const std::string& text) {
    if (msgLabel != nullptr) {
        msgLabel->setString(text);
        fitMessage();
    }
}

// Starts again from the largest font on each call, so a short text after a long one grows back.
// Text still too tall at the smallest font keeps that size and overflows.
void TipsPanel::fitMessage() {
    const cw::Size size = background_->getContentSize();
    // With buttons the text is centred at 0.63 and may take 0.66 of the height, so it spans 0.30
    // to 0.96 and stays clear of the button row.
    const float room = (buttons_.empty() ? 0.9f : 0.66f) * size.height;
    msgLabel->setPosition(0.5f * size.width,
                          buttons_.empty() ? 0.5f * size.height : 0.63f * size.height);
    for (float font = kFontSize; font >= kSmallestFontSize; font -= 3.f) {
        msgLabel->setFontSize(font);
        if (msgLabel->getContentSize().height <= room) {
            break;
        }
    }
}

void TipsPanel::setButtons(
    const std::vector<std::pair<std::string, std::function<void()>>>& buttons) {
    for (cw::Node* button : buttons_) {
        button->removeFromParent();
    }
    buttons_.clear();
    actions_.clear();
    const cw::Size size = background_->getContentSize();
    const float count = static_cast<float>(buttons.size());
    // Two buttons are capped at 0.4 of the width each, while three get 0.86 / 3, about 0.29. The
    // max() guards the division when the list is empty.
    const float width = std::min(0.4f * size.width, 0.86f * size.width / std::max(1.f, count));
    for (size_t i = 0; i < buttons.size(); ++i) {
        cw::RefPtr<cw::MenuItemSprite> button = GameLogic::createNormalBtn(
            buttons[i].first, cw::Size(width, kButtonHeight * size.height), kButtonFontSize);
        if (!button) {
            // A button that can't be made leaves a gap in the row. It is skipped in both lists, so
            // buttons_ and actions_ keep matching indices.
            continue;
        }
        button->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
        // Each button sits in the middle of an equal share of the width: two at 0.25 and 0.75,
        // three at 1/6, 1/2 and 5/6.
        button->setPosition(size.width * (static_cast<float>(i) + 0.5f) / count,
                            kButtonRowY * size.height);
        background_->addChild(button);
        buttons_.push_back(button.get());
        actions_.push_back(buttons[i].second);
    }
    if (msgLabel != nullptr) {
        fitMessage();
    }
}

void TipsPanel::setTapTarget(cw::Node* node, std::function<void()> action) {
    tapTarget_ = cw::WeakRef<cw::Node>(node);
    tapAction_ = std::move(action);
}

void TipsPanel::pressButton(size_t i) {
    if (i < actions_.size() && actions_[i]) {
        // Keeps the panel alive if the action removes it from the scene.
        cw::RefPtr<cw::Node> self(this);
        GameLogic::playButtonSound();
        // Copied because the action may call setButtons(), which clears actions_ and would destroy
        // the function while it runs.
        const std::function<void()> action = actions_[i];
        action();
    }
}

std::string TipsPanel::getMsg() const {
    return msgLabel != nullptr ? msgLabel->getString() : std::string();
}

void TipsPanel::showPanel() { ModalPanel::show(this, PANEL_Z_ORDER, "TipsPanel"); }

void TipsPanel::removePanel() {
    // Leaving the parent, or the callback itself, could drop the last reference to the panel.
    cw::RefPtr<cw::Node> self(this);
    // Taken out first: the callback may ask for the panel's removal again.
    std::function<void()> callback = std::move(closeCallback);
    closeCallback = nullptr;
    if (callback) {
        callback();
    }
    // The callback may already have taken the panel out through a nested call.
    if (getParent() != nullptr) {
        removeFromParent();
    }
}

void TipsPanel::onEnter() {
    cw::Node::onEnter();
    modal_.onEnterAt(this, [this](const cw::Touch* touch) { onTap(touch); });
}

void TipsPanel::onTap(const cw::Touch* touch) {
    // The point is brought into the node's own space, where its box runs from 0 to its content
    // size, edges included.
    auto hits = [touch](const cw::Node* node) {
        const cw::Vec2 p = node->convertToNodeSpace(touch->getLocation());
        const cw::Size box = node->getContentSize();
        return p.x >= 0.f && p.y >= 0.f && p.x <= box.width && p.y <= box.height;
    };
    if (touch != nullptr) {
        for (size_t i = 0; i < buttons_.size(); ++i) {
            if (hits(buttons_[i])) {
                pressButton(i);
                // Returns at once, as the action may have rebuilt the list this loop walks.
                return;
            }
        }
        cw::Node* target = tapTarget_.get();
        // The target belongs to the screen and may be gone or detached by now; the tap then closes
        // the panel like any other outside it.
        if (target != nullptr && tapAction_ && target->getParent() != nullptr && hits(target)) {
            cw::RefPtr<cw::Node> self(this);
            GameLogic::playButtonSound();  // a tap on that button
            const std::function<void()> action = tapAction_;
            action();
            return;
        }
    }
    removePanel();
}

void TipsPanel::onExit() {
    modal_.onExit(this);
    cw::Node::onExit();
}
