/*
 * Builds a toast and times its stay. setData measures the label, wraps it when too wide and fits
 * the backing to the result. onEnter starts the countdown from the duration setData stored, so
 * setData has to run before the toast enters a scene.
 */
#include "kit/MessageToast.h"

#include "engine/action/DelayTime.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "kit/ScreenLayout.h"
#include "kit/ZnLabelUtils.h"

cw::RefPtr<MessageToast> MessageToast::create() { return cw::makeRef<MessageToast>(); }

void MessageToast::setData(const std::string& text, float duration, float maxWidthShare) {
    duration_ = duration;
    cw::RefPtr<cw::Label> label =
        ZnLabelUtils::createLabelWithFontSizeAndColor(text, FONT_SIZE, cw::Color4B::WHITE);
    if (!label) {
        return;
    }
    // The share is taken of the column: in a window 2000 wide the column is 1125, so the default
    // 0.6 gives 675.
    const float maxWidth = maxWidthShare * ScreenLayout::columnSize().width;
    if (label->getContentSize().width > maxWidth) {
        label->setHorizontalAlignment(cw::TextHAlignment::Center);
        label->setDimensions(maxWidth, 0.f);
    }
    // Read after the wrapping, so the backing fits the label as shown: 500 x 50 gets a 600 x 60
    // backing.
    const cw::Size size = label->getContentSize();
    cw::log("Toast msg ---> %s  =========size:(%.2f, %.2f)", text.c_str(), size.width, size.height);
    label->setPosition(cw::Vec2::ZERO);
    addChild(label);
    label_ = label.get();

    cw::RefPtr<cw::Scale9Sprite> backing =
        cw::Scale9Sprite::createWithSpriteFrameName("round_corner.png");
    if (backing) {
        backing->setColor(cw::Color3B::BLACK);
        backing->setOpacity(255);
        backing->setPreferredSize(
            cw::Size(size.width * BACKING_SCALE, size.height * BACKING_SCALE));
        backing->setAnchorPoint(cw::Vec2(0.5f, 0.5f));
        backing->setPosition(cw::Vec2::ZERO);
        addChild(backing, -1);
        backing_ = backing.get();
    }
}

void MessageToast::onEnter() {
    cw::Node::onEnter();
    // Entering a scene again does not start a second countdown.
    if (!countdownStarted_) {
        countdownStarted_ = true;
        runAction(
            cw::Sequence::create({cw::DelayTime::create(duration_), cw::RemoveSelf::create()}));
    }
}
