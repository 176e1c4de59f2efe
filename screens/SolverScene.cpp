/*
 * Builds the solver screen for one board size and keeps the typed board when its layer is
 * replaced. The mode is stored before initLayer because buildLayer makes its SolverLayer from it.
 * takeLayerState reads the old layer and returns a function that fills the fresh one.
 */
#include "screens/SolverScene.h"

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
    mode_ = mode;
    ZnTextureManager::getInstance()->addTextureByPlistFile("res/common.plist", "res/common.png");
    return initLayer();
}

void SolverScene::onEnter() {
    BaseListenerScene::onEnter();
    PlatformHandler::setBannerAdVisible(true);
}

cw::RefPtr<BaseLayer> SolverScene::buildLayer(bool /*afterThemeChange*/) {
    return SolverLayer::create(mode_);
}

BaseListenerScene::LayerState SolverScene::takeLayerState(BaseLayer* old) {
    const auto* solver = dynamic_cast<SolverLayer*>(old);
    if (solver == nullptr) {
        return {};
    }
    // Captured by value below, so the returned function does not depend on the old layer.
    const SolverLayer::Carried carried = solver->takeCarried();
    return [carried](BaseLayer* fresh) {
        if (auto* next = dynamic_cast<SolverLayer*>(fresh)) {
            next->restoreCarried(carried);
        }
    };
}
