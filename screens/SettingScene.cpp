/*
 * Makes the settings screen: create() sets the navigator before init() runs, init() adds the layer
 * after the base is ready, and each entry hides the banner again, since another screen may have
 * shown it meanwhile.
 */
#include "screens/SettingScene.h"

#include "platform/PlatformHandler.h"
#include "screens/ScreenRouter.h"

cw::RefPtr<SettingScene> SettingScene::create() {
    auto scene = cw::makeRef<SettingScene>();
    scene->setNavigator(&ScreenRouter::shared());
    if (!scene->init()) {
        return nullptr;
    }
    return scene;
}

bool SettingScene::init() { return BaseListenerScene::init() && initLayer(); }

cw::RefPtr<BaseLayer> SettingScene::buildLayer(bool /*afterThemeChange*/) {
    return SettingLayer::create();
}

SettingLayer* SettingScene::getSettingLayer() const { return dynamic_cast<SettingLayer*>(layer); }

void SettingScene::onEnter() {
    BaseListenerScene::onEnter();
    PlatformHandler::setBannerAdVisible(false);
}
