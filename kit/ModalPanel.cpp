#include "kit/ModalPanel.h"

#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"

bool ModalPanel::show(cw::Node* panel, int zOrder, const char* who) {
    cw::Scene* scene = cw::Director::getInstance()->getRunningScene();
    if (scene == nullptr || panel == nullptr) {
        cw::log("%s: no running scene to show on", who);
        return false;
    }
    panel->setName(NAME);
    scene->addChild(cw::RefPtr<cw::Node>(panel), zOrder);
    return true;
}

bool ModalPanel::isOpen() {
    cw::Scene* scene = cw::Director::getInstance()->getRunningScene();
    return scene != nullptr && scene->getChildByName(NAME) != nullptr;
}

void ModalPanel::onEnter(cw::Node* panel, std::function<void()> onTap) {
    if (touchListener_ && touchListener_->isRegistered()) {
        return;
    }
    touchListener_ = cw::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [](cw::Touch*, cw::Event*) { return true; };
    if (onTap) {
        touchListener_->onTouchEnded = [onTap](cw::Touch*, cw::Event*) { onTap(); };
        touchListener_->onTouchCancelled = [onTap](cw::Touch*, cw::Event*) { onTap(); };
    }
    panel->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, panel);
}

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
        touchListener_ = nullptr;
    }
}
