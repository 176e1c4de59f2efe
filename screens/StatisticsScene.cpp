/*
 * Wraps one StatisticsLayer in a scene and moves the shown board size and difficulty from an old
 * layer to its replacement. create() sets the navigator before init(), so it is there when the
 * layer is built.
 */
#include "screens/StatisticsScene.h"

#include "kit/ZnTextureManager.h"
#include "platform/PlatformHandler.h"
#include "screens/ScreenRouter.h"

cw::RefPtr<StatisticsScene> StatisticsScene::create() {
    auto scene = cw::makeRef<StatisticsScene>();
    scene->setNavigator(&ScreenRouter::shared());
    return scene->init() ? scene : nullptr;
}

bool StatisticsScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    ZnTextureManager::getInstance()->addTextureByPlistFile("res/common.plist", "res/common.png");
    return initLayer();
}

void StatisticsScene::onEnter() {
    BaseListenerScene::onEnter();
    PlatformHandler::setBannerAdVisible(false);
}

cw::RefPtr<BaseLayer> StatisticsScene::buildLayer(bool /*afterThemeChange*/) {
    return StatisticsLayer::create();
}

BaseListenerScene::LayerState StatisticsScene::takeLayerState(BaseLayer* old) {
    const auto* shown = dynamic_cast<StatisticsLayer*>(old);
    if (shown == nullptr) {
        return {};
    }
    const SUDOKU_MODE mode = shown->getCurMode();
    const SUDOKU_DIFFICULTY difficulty = shown->getCurDifficulty();
    // The two values are captured as copies, so the closure never needs the old layer, which has
    // already left the scene when rebuildLayer() runs it.
    return [mode, difficulty](BaseLayer* fresh) {
        if (auto* next = dynamic_cast<StatisticsLayer*>(fresh)) {
            next->updateViewByMode(mode);
            next->updateViewByDifficulty(difficulty);
        }
    };
}
