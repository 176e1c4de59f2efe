/*
 * Hosts the start layer, loads the shared pictures it may need and passes player data changes on
 * to its hint count.
 */
#include "screens/StartScene.h"

#include "data/GameData.h"
#include "kit/ZnTextureManager.h"
#include "screens/ScreenRouter.h"
#include "screens/StartLayer.h"

cw::RefPtr<StartScene> StartScene::create() {
    auto scene = cw::makeRef<StartScene>();
    // Set before init, so the navigator is in place before any layer is built.
    scene->setNavigator(&ScreenRouter::shared());
    return scene->init() ? scene : nullptr;
}

bool StartScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    // Loaded before initLayer so that the sheet's pictures can be found while the layer is built.
    ZnTextureManager::getInstance()->addTextureByPlistFile("res/common.plist", "res/common.png");
    return initLayer();
}

cw::RefPtr<BaseLayer> StartScene::buildLayer(bool /*afterThemeChange*/) {
    return StartLayer::create();
}

void StartScene::onDataChanged(int code) {
    if (code == DATA_CHANGE_CODE_PLAYER) {
        // The cast gives null for no layer or one of another type, and the change is then ignored.
        if (auto* start = dynamic_cast<StartLayer*>(layer)) {
            start->refreshHints();
        }
    }
}
