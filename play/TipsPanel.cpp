/*
 * Builds a centred box with one wrapped label and ties its closing to the modal touch handling.
 * The usual order is create(), setMsg() and setCloseCallback(), then showPanel(). Both a touch and
 * an outside caller end in removePanel(), which copes with being entered again from its own
 * callback.
 */
#include "play/TipsPanel.h"

#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "kit/ColorThemeManager.h"
#include "kit/GameLogic.h"
#include "kit/ModalPanel.h"
#include "kit/ZnLabelUtils.h"

namespace {

constexpr float kFontSize = 46.f;
// Share of the box width a line may fill: a box 600 wide wraps its text at 480.
constexpr float kWrapRatio = 0.8f;

}  // namespace

cw::RefPtr<TipsPanel> TipsPanel::create(const cw::Size& size) {
    auto panel = cw::makeRef<TipsPanel>();
    return panel->initPanel(size) ? panel : nullptr;
}

bool TipsPanel::initPanel(const cw::Size& size) {
    if (!cw::Node::init()) {
        return false;
    }
    // Refused before anything is built, so create() returns null for an empty or negative size.
    if (size.width <= 0.f || size.height <= 0.f) {
        cw::log("TipsPanel: bad size %.1f x %.1f", size.width, size.height);
        return false;
    }
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    cw::RefPtr<cw::Scale9Sprite> bg =
        GameLogic::createScale9Spite(GameLogic::BUTTON_PICTURE, size, theme->getPanelBgColor());
    if (!bg) {
        return false;
    }
    bg->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
    bg->setPosition(0.f, 0.f);
    addChild(bg);
    background_ = bg.get();

    cw::RefPtr<cw::Label> label = ZnLabelUtils::createLabelWithFontSizeAndColor(
        "", kFontSize, theme->getPanelInfoFontColor());
    if (!label) {
        return false;
    }
    label->setMaxLineWidth(kWrapRatio * size.width);
    label->setHorizontalAlignment(cw::TextHAlignment::Center);
    label->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
    // Measured from the background's corner, unlike the background itself, which is centred on the
    // panel's origin.
    label->setPosition(0.5f * size.width, 0.5f * size.height);
    bg->addChild(label);
    msgLabel = label.get();
    return true;
}

void TipsPanel::setMsg(const std::string& text) {
    if (msgLabel != nullptr) {
        msgLabel->setString(text);
    }
}

std::string TipsPanel::getMsg() const {
    return msgLabel != nullptr ? msgLabel->getString() : std::string();
}

void TipsPanel::showPanel() { ModalPanel::show(this, PANEL_Z_ORDER, "TipsPanel"); }

void TipsPanel::removePanel() {
    cw::RefPtr<cw::Node> self(this);
    // Taken out first: the callback may ask for the panel's removal again.
    std::function<void()> callback = std::move(closeCallback);
    // A moved-from std::function has no guaranteed state, so it is emptied explicitly. A nested
    // call then finds no callback and removes the panel, and the outer call sees no parent and
    // stops.
    closeCallback = nullptr;
    if (callback) {
        callback();
    }
    if (getParent() != nullptr) {
        removeFromParent();
    }
}

void TipsPanel::onEnter() {
    cw::Node::onEnter();
    modal_.onEnter(this, [this] { removePanel(); });
}

void TipsPanel::onExit() {
    modal_.onExit(this);
    cw::Node::onExit();
}
