/*
 * Puts the menu screen together in a fixed order: create() sets the navigator before init(), and
 * init() adds the common sprite sheet before initLayer(), so the layer's images are already loaded
 * when it is made. A failure at any step makes create() return null.
 */
#include "screens/MenuScene.h"

#include "kit/ZnTextureManager.h"
#include "platform/PlatformHandler.h"
#include "screens/ScreenRouter.h"

cw::RefPtr<MenuScene> MenuScene::create() {
    auto scene = cw::makeRef<MenuScene>();
    scene->setNavigator(&ScreenRouter::shared());
    return scene->init() ? scene : nullptr;
}

bool MenuScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    ZnTextureManager::getInstance()->addTextureByPlistFile("res/common.plist", "res/common.png");
    return initLayer();
}

void MenuScene::onEnter() {
    BaseListenerScene::onEnter();
    PlatformHandler::setBannerAdVisible(false);
    PlatformHandler::loadRewardAd();
    PlatformHandler::loadInterstitialAd();
}

MenuLayer* MenuScene::getMenuLayer() const { return dynamic_cast<MenuLayer*>(layer); }

cw::RefPtr<BaseLayer> MenuScene::buildLayer(bool /*afterThemeChange*/) {
    return MenuLayer::create();
}
