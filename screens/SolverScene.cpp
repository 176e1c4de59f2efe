/*
 * Builds the solver screen around one SolverLayer. create sets the navigator first, then initScene
 * loads the shared textures before it makes the layer, and a failure in either init step gives the
 * caller null.
 */
#include "screens/SolverScene.h"

#include "engine/base/Log.h"
#include "kit/ZnTextureManager.h"
#include "platform/PlatformHandler.h"
#include "screens/ScreenRouter.h"

cw::RefPtr<SolverScene> SolverScene::create(SUDOKU_MODE mode) {
    auto scene = cw::makeRef<SolverScene>();
    scene->setNavigator(&ScreenRouter::shared());
    return scene->initScene(mode) ? scene : nullptr;
}

bool SolverScene::initScene(SUDOKU_MODE mode) {
    if (!BaseScene::init()) {
        return false;
    }
    ZnTextureManager::getInstance()->addTextureByPlistFile("res/common.plist", "res/common.png");
    cw::RefPtr<SolverLayer> layer = SolverLayer::create(mode);
    if (!layer) {
        cw::log("SolverScene: its layer could not be built");
        return false;
    }
    addChild(layer);
    // The raw pointer stays usable after the local reference goes, since the layer is now a child.
    layer_ = layer.get();
    return true;
}

void SolverScene::onEnter() {
    BaseScene::onEnter();
    PlatformHandler::setBannerAdVisible(true);
}
