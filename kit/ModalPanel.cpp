/*
 * Puts panels on the running scene, dims what lies under them and blocks touches to it. show()
 * names the panel, and isOpen() finds it again by that name, so no separate open flag has to be
 * kept in step. The touch blocking is a listener held per panel: onEnter or onEnterAt registers
 * it, onExit removes it.
 */
#include "kit/ModalPanel.h"

#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "kit/ColorThemeManager.h"
#include "kit/GameLogic.h"
#include "kit/ScreenLayout.h"

namespace {

constexpr cw::Color4B kDimColor{0, 0, 0, 180};

}  // namespace

bool ModalPanel::show(cw::Node* panel, int zOrder, const char* who) {
    cw::Scene* scene = cw::Director::getInstance()->getRunningScene();
    if (scene == nullptr || panel == nullptr) {
        cw::log("%s: no running scene to show on", who);
        return false;
    }
    panel->setName(NAME);
    panel->setFocusScope(true);
    scene->addChild(cw::RefPtr<cw::Node>(panel), zOrder);
    return true;
}

// Looks for the name among the scene's children, so a panel added without show(), or renamed
// later, does not count as open.
bool ModalPanel::isOpen() {
    cw::Scene* scene = cw::Director::getInstance()->getRunningScene();
    return scene != nullptr && scene->getChildByName(NAME) != nullptr;
}

void ModalPanel::shade(cw::Node* panel) {
    const cw::Size win = cw::Director::getInstance()->getVisibleSize();
    cw::RefPtr<cw::LayerColor> dim = cw::LayerColor::create(kDimColor, win.width, win.height);
    panel->addChild(dim);
    ScreenLayout::fitToColumn(panel, dim.get());
}

// shade() has to come first: it gives the panel the column's size, from which the box's centre is
// worked out. When the box is null the dimming layer is already on the panel and stays there. The
// panel owns the box; the returned pointer does not keep it alive.
cw::Scale9Sprite* ModalPanel::addBox(cw::Node* panel, const cw::Size& size) {
    shade(panel);
    cw::RefPtr<cw::Scale9Sprite> box = GameLogic::createScale9Spite(
        GameLogic::BUTTON_PICTURE, size,
        ColorThemeManager::getInstance()->getCurThemeData()->getPanelBgColor());
    if (!box) {
        return nullptr;
    }
    const cw::Size win = panel->getContentSize();
    box->setAnchorPoint(cw::Vec2::ANCHOR_MIDDLE);
    box->setPosition(win.width / 2.f, win.height / 2.f);
    panel->addChild(box);
    return box.get();
}

void ModalPanel::onEnter(cw::Node* panel, std::function<void()> onTap) {
    // While a listener is registered, a further call changes nothing: the first one stays, with
    // the callback it was given.
    if (touchListener_ && touchListener_->isRegistered()) {
        return;
    }
    touchListener_ = cw::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    // Returning true claims the touch, which is what lets the listener swallow it and hear its
    // end.
    touchListener_->onTouchBegan = [](cw::Touch*, cw::Event*) { return true; };
    if (onTap) {
        touchListener_->onTouchEnded = [onTap](cw::Touch*, cw::Event*) { onTap(); };
        touchListener_->onTouchCancelled = [onTap](cw::Touch*, cw::Event*) { onTap(); };
    }
    panel->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, panel);
}

// `onTap` must hold a function, as it is called without a check, and it has to accept null.
void ModalPanel::onEnterAt(cw::Node* panel, std::function<void(const cw::Touch*)> onTap) {
    if (touchListener_ && touchListener_->isRegistered()) {
        return;
    }
    touchListener_ = cw::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [](cw::Touch*, cw::Event*) { return true; };
    touchListener_->onTouchEnded = [onTap](cw::Touch* touch, cw::Event*) { onTap(touch); };
    touchListener_->onTouchCancelled = [onTap](cw::Touch*, cw::Event*) { onTap(nullptr); };
    panel->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, panel);
}

void ModalPanel::onExit(cw::Node* panel) {
    if (touchListener_) {
        panel->getEventDispatcher()->removeEventListener(touchListener_.get());
        // Dropping the reference lets the next onEnter make a fresh listener.
        touchListener_ = nullptr;
    }
}
