#include "kit/ToastManager.h"

#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "kit/MessageToast.h"
#include "kit/ZnTextManager.h"

namespace {

cw::Vec2 windowCentre() {
    const cw::Size size = cw::Director::getInstance()->getVisibleSize();
    return cw::Vec2(size.width / 2.f, size.height / 2.f);
}

}  // namespace

void ToastManager::showToast(const std::string& text, float duration) {
    showToast(text, windowCentre(), duration);
}

void ToastManager::showToast(const std::string& text, const cw::Vec2& position, float duration) {
    cw::RefPtr<MessageToast> toast = MessageToast::create();
    toast->setData(text, duration);
    cw::Scene* scene = cw::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        cw::log("toast dropped, no running scene: %s", text.c_str());
        return;
    }
    toast->setPosition(position);
    scene->addChild(toast, TOAST_Z_ORDER);
}

void ToastManager::showToastWithPlist(const std::string& key, float duration) {
    showToast(ZnTextManager::getInstance()->getStringByName(key), duration);
}

void ToastManager::showToastWithPlist(const std::string& key, const cw::Vec2& position,
                                      float duration) {
    showToast(ZnTextManager::getInstance()->getStringByName(key), position, duration);
}
