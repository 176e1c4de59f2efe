/*
 * Hosts the level list: it hands the shared router to the scene, loads the common pictures and
 * supplies a fresh LevelLayer whenever the base class asks for one.
 */
#include "screens/LevelScene.h"

#include "kit/ZnTextureManager.h"
#include "platform/PlatformHandler.h"
#include "screens/ScreenRouter.h"

cw::RefPtr<LevelScene> LevelScene::create() {
    auto scene = cw::makeRef<LevelScene>();
    scene->setNavigator(&ScreenRouter::shared());
    return scene->init() ? scene : nullptr;
}

bool LevelScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    // Comes before initLayer so that the picture frames are registered when the layer is built.
    ZnTextureManager::getInstance()->addTextureByPlistFile("res/common.plist", "res/common.png");
    return initLayer();
}

void LevelScene::onEnter() {
    BaseListenerScene::onEnter();
    PlatformHandler::setBannerAdVisible(false);
}

LevelLayer* LevelScene::getLevelLayer() const { return dynamic_cast<LevelLayer*>(layer); }

cw::RefPtr<BaseLayer> LevelScene::buildLayer(bool /*afterThemeChange*/) {
    return LevelLayer::create();
}
