/*
 * Builds a modal question box whose fonts and buttons scale with its width, and sends each way of
 * leaving it through finish(), which runs the chosen answer and then removes the panel. ask() does
 * the whole sequence: create, set the message, tie the answers to the owner's life, show. The
 * message can be set only after initPanel() has succeeded, because fitting it measures the confirm
 * button and resizes the body. A new message may change the box height, and the close button then
 * moves with the corner.
 */
#include "kit/CommonConfirmPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "kit/ColorThemeManager.h"
#include "kit/GameLogic.h"
#include "kit/ModalPanel.h"
#include "kit/ScreenLayout.h"
#include "kit/ZnLabelUtils.h"

namespace {

// An empty action stays an empty function rather than becoming a wrapper, so finish() can still
// see that there is nothing to run. The owner is looked up when the button is pressed, not when
// the panel is built.
std::function<void()> whileAlive(const cw::WeakRef<cw::Node>& owner, std::function<void()> action) {
    if (!action) {
        return {};
    }
    return [owner, action = std::move(action)] {
        if (owner.get() != nullptr) {
            action();
        }
    };
}

}  // namespace

cw::RefPtr<CommonConfirmPanel> CommonConfirmPanel::create(const cw::Size& size,
                                                          const std::string& confirmText,
                                                          const std::string& cancelText,
                                                          bool showCloseButton) {
    auto panel = cw::makeRef<CommonConfirmPanel>();
    if (!panel->initPanel(size, confirmText, cancelText, showCloseButton)) {
        return nullptr;
    }
    return panel;
}

bool CommonConfirmPanel::ask(cw::Node* owner, Question question) {
    cw::RefPtr<CommonConfirmPanel> panel =
        create(question.size, question.confirmText, question.cancelText, true);
    // On failure neither answer runs; the caller learns of it only from the result.
    if (!panel) {
        return false;
    }
    panel->setMessage(question.message);
    // The panel stays on the scene when its owner goes (a screen rebuilt, a panel closed).
    const cw::WeakRef<cw::Node> weak(owner);
    panel->setConfirmCallback(whileAlive(weak, std::move(question.onConfirm)));
    panel->setCancelCallback(whileAlive(weak, std::move(question.onCancel)));
    panel->showPanel();
    return true;
}

bool CommonConfirmPanel::initPanel(const cw::Size& size, const std::string& confirmText,
                                   const std::string& cancelText, bool showCloseButton) {
    const cw::Size win = ScreenLayout::columnSize();
    if (size.width <= 0.f || size.height <= 0.f || win.width <= 0.f) {
        cw::logWarning("CommonConfirmPanel: bad size %.1f x %.1f", size.width, size.height);
        return false;
    }
    // Font sizes are given for a box as wide as the column and shrink with it: a box 800 wide in a
    // column of 1000 has ratio 0.8, so the message font is 57.6.
    const float ratio = size.width / win.width;
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    cw::Scale9Sprite* body = ModalPanel::addBox(this, size);
    if (body == nullptr) {
        return false;
    }
    body_ = body;
    baseSize_ = size;

    cw::RefPtr<cw::Label> message = ZnLabelUtils::createLabelWithFontSizeAndColor(
        "", ratio * 72.f, theme->getPanelInfoFontColor());
    if (message) {
        message->setMaxLineWidth(0.8f * size.width);
        message->setHorizontalAlignment(cw::TextHAlignment::Center);
        message->setAnchorPoint(cw::Vec2(0.5f, 0.5f));
        message->setPosition(0.5f * size.width, 0.6f * size.height);
        body->addChild(message);
        messageLabel = message.get();
        // Kept as the starting size for fitMessage(), which may shrink the label's font.
        messageFontSize_ = message->getFontSize();
    }

    cw::RefPtr<cw::Menu> menu = cw::Menu::create();
    const cw::Vec2 row(0.5f * size.width, 0.14f * size.height);
    if (cancelText.empty()) {
        cw::RefPtr<cw::MenuItemSprite> confirm = GameLogic::createNormalBtn(
            confirmText, cw::Size(0.5f * size.width, 0.16f * size.width), ratio * 86.f);
        if (!confirm) {
            return false;
        }
        confirm->setPosition(row);
        menu->addItem(confirm);
        confirmButton_ = confirm.get();
    } else {
        const cw::Size buttonSize(0.36f * size.width, 0.13f * size.width);
        // Half the distance between the two button centres. For a box 1000 wide the buttons are
        // 360 wide and the offset is 220, so the centres lie at 280 and 720 with a gap of 80
        // between the buttons.
        const float offset = (buttonSize.width + 0.08f * size.width) / 2.f;
        cw::RefPtr<cw::MenuItemSprite> confirm =
            GameLogic::createNormalBtn(confirmText, buttonSize, ratio * 60.f);
        cw::RefPtr<cw::MenuItemSprite> cancel =
            GameLogic::createNormalBtn(cancelText, buttonSize, ratio * 60.f);
        // Both buttons are required. A missing close picture, by contrast, only leaves the panel
        // without a close button.
        if (!confirm || !cancel) {
            return false;
        }
        confirm->setPosition(row.x - offset, row.y);
        cancel->setPosition(row.x + offset, row.y);
        menu->addItem(confirm);
        menu->addItem(cancel);
        confirmButton_ = confirm.get();
        cancelButton_ = cancel.get();
    }
    GameLogic::setTapCallback(confirmButton_, [this](cw::MenuItem*) { onConfirm(); });
    if (cancelButton_ != nullptr) {
        GameLogic::setTapCallback(cancelButton_, [this](cw::MenuItem*) { onCancel(); });
    }

    if (showCloseButton) {
        cw::RefPtr<cw::MenuItemSprite> close = GameLogic::createIconBtn("btn_close.png", "");
        if (close) {
            close->setPosition(size.width, size.height);
            GameLogic::setTapCallback(close.get(), [this](cw::MenuItem*) { onClose(); });
            menu->addItem(close);
            closeButton_ = close.get();
        }
    }
    body->addChild(menu);
    // The keyboard starts on the safe answer.
    (cancelButton_ != nullptr  ? static_cast<cw::Node*>(cancelButton_)
     : closeButton_ != nullptr ? static_cast<cw::Node*>(closeButton_)
                               : static_cast<cw::Node*>(confirmButton_))
        ->setFocusDefault(true);

    setTag(KEY_BACK_PANEL_TAG);
    return true;
}

void CommonConfirmPanel::setMessage(const std::string& text) {
    if (messageLabel != nullptr) {
        messageLabel->setString(text);
        fitMessage();
    }
}

// Fits the text in three steps: shrink the font until the text fits the tallest allowed box, keep
// the normal layout if the text fits there, and otherwise grow the box and centre the text in the
// free space. It needs the label, the body and the confirm button to exist; initPanel() fails
// without the last two, and setMessage() checks the first.
void CommonConfirmPanel::fitMessage() {
    const float w = baseSize_.width;
    const float floor = confirmButton_->getBoundingBox().getMaxY() + 0.05f * w;
    const float margin = 0.05f * w;
    const float most = 0.9f * ScreenLayout::columnSize().height;
    // Starts again from the original size, so a short message after a long one gets its full font
    // back.
    messageLabel->setFontSize(messageFontSize_);
    // A long text makes the box taller (up to most of the window), then the font smaller.
    for (int i = 0; i < 4 && messageLabel->getContentSize().height > most - floor - margin; ++i) {
        // Smaller text also wraps into fewer lines, so its height does not follow the font size
        // exactly; hence up to four measured rounds. With room for 500 and a text 800 high at size
        // 72, the next size is 72 * 0.9 * 0.625, rounded down to 40. The 0.5 limits how far one
        // round can shrink it.
        messageLabel->setFontSize(std::floor(
            messageLabel->getFontSize() * 0.9f *
            std::max(0.5f, (most - floor - margin) / messageLabel->getContentSize().height)));
    }
    const float textHeight = messageLabel->getContentSize().height;
    float height = baseSize_.height;
    float y = 0.6f * height;
    if (y - textHeight / 2.f < floor || y + textHeight / 2.f > height - margin) {
        // The upper bound is never below the lower one, as std::clamp requires, even when the box
        // was created taller than `most`. With floor 188, margin 40, a text 500 high and `most` at
        // 1000, a box of 600 grows to 728 and the text centre goes to 438, so the text fills 188
        // to 688.
        height = std::clamp(floor + textHeight + margin, height, std::max(height, most));
        y = (floor + height - margin) / 2.f;
    }
    body_->setPreferredSize(cw::Size(w, height));
    messageLabel->setPositionY(y);
    if (closeButton_ != nullptr) {
        closeButton_->setPosition(w, height);
    }
}

void CommonConfirmPanel::showPanel() {
    ModalPanel::show(this, PANEL_Z_ORDER, "CommonConfirmPanel");
}

void CommonConfirmPanel::onEnter() {
    cw::Node::onEnter();
    modal_.onEnter(this);
}

void CommonConfirmPanel::finish(const std::function<void()>& callback) {
    // The callback may take the panel off the scene; this reference keeps it alive until
    // removeFromParent() has run.
    cw::RefPtr<cw::Node> self(this);
    if (callback) {
        std::function<void()> run = callback;  // the callback may replace the stored one
        run();
    }
    removeFromParent();
}

void CommonConfirmPanel::onConfirm() { finish(confirmCallback); }

void CommonConfirmPanel::onCancel() { finish(cancelCallback); }

// Closing is not an answer: neither the confirm nor the cancel callback runs, and the back key
// behaves the same.
void CommonConfirmPanel::onClose() { finish({}); }

void CommonConfirmPanel::onKeyBackHandle() {
    GameLogic::playButtonSound();  // as the close button
    onClose();
}
