/*
 * Places an empty node of window size over the scene, removes it after a countdown and reports its
 * exit through a callback.
 */
#include "kit/ForbidTouchPanel.h"

#include "engine/action/DelayTime.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "kit/ModalPanel.h"

cw::RefPtr<ForbidTouchPanel> ForbidTouchPanel::create() {
    auto panel = cw::makeRef<ForbidTouchPanel>();
    return panel->init() ? panel : nullptr;
}

bool ForbidTouchPanel::init() {
    setContentSize(cw::Director::getInstance()->getVisibleSize());
    return true;
}

void ForbidTouchPanel::showPanel() { ModalPanel::show(this, PANEL_Z_ORDER, "ForbidTouchPanel"); }

void ForbidTouchPanel::onEnter() {
    cw::Node::onEnter();
    modal_.onEnter(this);
    if (!countdownStarted_) {
        countdownStarted_ = true;
        // The time is read here, so setForbidTime() has to be called before the panel is shown.
        // The flag keeps a second entry from starting another countdown.
        runAction(
            cw::Sequence::create({cw::DelayTime::create(forbidTime), cw::RemoveSelf::create()}));
    }
}

void ForbidTouchPanel::onExit() {
    // Taken out first: the callback runs once even if it shows this panel again.
    std::function<void()> callback = std::move(exitCallback);
    // A moved-from std::function may still hold something, so it is emptied explicitly.
    exitCallback = nullptr;
    if (callback) {
        callback();
    }
    cw::Node::onExit();
}
