/*
 * Builds the statistics scene, loading the common sprite sheet before it creates the layer, and
 * hides the banner ad each time the scene is entered; when the layer fails, create() returns null.
 */
#include "screens/StatisticsScene.h"

#include "engine/base/Log.h"
#include "kit/ZnTextureManager.h"
#include "platform/PlatformHandler.h"
#include "screens/ScreenRouter.h"

cw::RefPtr<StatisticsScene> StatisticsScene::create() {
    auto scene = cw::makeRef<StatisticsScene>();
    // Given before init(), so whatever init() builds belongs to a scene that already carries its
    // navigator.
    scene->setNavigator(&ScreenRouter::shared());
    return scene->init() ? scene : nullptr;
}

bool StatisticsScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    ZnTextureManager::getInstance()->addTextureByPlistFile("res/common.plist", "res/common.png");
    cw::RefPtr<StatisticsLayer> layer = StatisticsLayer::create();
    if (!layer) {
        cw::log("StatisticsScene: its layer could not be built");
        return false;
    }
    addChild(layer);
    layer_ = layer.get();
    return true;
}

void StatisticsScene::onEnter() {
    BaseScene::onEnter();
    PlatformHandler::setBannerAdVisible(false);
}
