/*
 * Makes the help scene and hides the banner ad each time it is entered. If the layer fails, init
 * returns false and create gives null.
 */
#include "screens/HelpScene.h"

#include "engine/base/Log.h"
#include "kit/ZnTextureManager.h"
#include "platform/PlatformHandler.h"
#include "screens/ScreenRouter.h"

cw::RefPtr<HelpScene> HelpScene::create() {
    auto scene = cw::makeRef<HelpScene>();
    scene->setNavigator(&ScreenRouter::shared());
    return scene->init() ? scene : nullptr;
}

bool HelpScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    // Loaded before the layer, whose badges and hand are looked up as named frames.
    ZnTextureManager::getInstance()->addTextureByPlistFile("res/common.plist", "res/common.png");
    cw::RefPtr<HelpLayer> layer = HelpLayer::create();
    if (!layer) {
        cw::log("HelpScene: its layer could not be built");
        return false;
    }
    addChild(layer);
    layer_ = layer.get();
    return true;
}

void HelpScene::onEnter() {
    BaseScene::onEnter();
    PlatformHandler::setBannerAdVisible(false);
}
