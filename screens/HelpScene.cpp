/*
 * Keeps the help screen's page across a layer rebuild by reading it from the old HelpLayer and
 * handing it to the new one through a callback.
 */
#include "screens/HelpScene.h"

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
    // The atlas is loaded before initLayer(), so its frames are there for the layer.
    ZnTextureManager::getInstance()->addTextureByPlistFile("res/common.plist", "res/common.png");
    return initLayer();
}

void HelpScene::onEnter() {
    BaseListenerScene::onEnter();
    PlatformHandler::setBannerAdVisible(false);
}

cw::RefPtr<BaseLayer> HelpScene::buildLayer(bool /*afterThemeChange*/) {
    return HelpLayer::create();
}

BaseListenerScene::LayerState HelpScene::takeLayerState(BaseLayer* old) {
    const auto* help = dynamic_cast<HelpLayer*>(old);
    if (help == nullptr || help->getPageView() == nullptr) {
        return {};
    }
    const size_t page = help->getPageView()->getCurrentPageIndex();
    // The page number is captured by value, so the callback needs nothing from the old layer when
    // it runs.
    return [page](BaseLayer* fresh) {
        if (auto* next = dynamic_cast<HelpLayer*>(fresh); next && next->getPageView()) {
            next->getPageView()->setCurrentPageIndex(page);
        }
    };
}
