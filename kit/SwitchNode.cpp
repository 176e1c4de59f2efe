/*
 * Shows a two-state switch through the tint of its background and the place of its knob. init sets
 * the on state without motion; after that setSwitchState recolours at once and lets the knob
 * slide.
 */
#include "kit/SwitchNode.h"

#include "engine/action/MoveTo.h"
#include "kit/ColorThemeManager.h"

cw::RefPtr<SwitchNode> SwitchNode::create() {
    auto node = cw::makeRef<SwitchNode>();
    return node->init() ? node : nullptr;
}

bool SwitchNode::init() {
    background_ = cw::Sprite::createWithSpriteFrameName("switch_bg.png");
    knob_ = cw::Sprite::createWithSpriteFrameName("switch_point.png");
    if (!background_ || !knob_) {
        return false;
    }
    const cw::Size size = background_->getContentSize();
    // The two places mirror each other about the middle: a background 100 wide puts the knob at 72
    // or 28.
    onPosition_ = cw::Vec2(0.72f * size.width, 0.5f * size.height);
    offPosition_ = cw::Vec2(0.28f * size.width, 0.5f * size.height);
    background_->setColor(
        ColorThemeManager::getInstance()->getCurThemeData()->getSwitchBtnOnColor());
    knob_->setColor(cw::Color3B::WHITE);
    knob_->setPosition(onPosition_);
    background_->addChild(knob_);
    addChild(background_);
    switchedOn_ = true;
    return true;
}

void SwitchNode::setSwitchState(bool on) {
    // Asking for the current state leaves a running slide and the present tint alone.
    if (on == switchedOn_) {
        return;
    }
    switchedOn_ = on;
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    background_->setColor(on ? theme->getSwitchBtnOnColor() : theme->getSwitchBtnOffColor());
    // Ends a slide still under way, so that two moves never pull the knob at once.
    knob_->stopActionByTag(MOVE_ACTION_TAG);
    cw::RefPtr<cw::MoveTo> move = cw::MoveTo::create(MOVE_TIME, on ? onPosition_ : offPosition_);
    move->setTag(MOVE_ACTION_TAG);
    knob_->runAction(move);
}
