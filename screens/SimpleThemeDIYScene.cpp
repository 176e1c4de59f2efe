/*
 * Hosts the theme editor and carries its state over when the layer is rebuilt. takeLayerState()
 * reads the old layer and returns a function that sets up the new one, while dataChangedHandle()
 * holds back the rebuild once the editor is leaving.
 */
#include "screens/SimpleThemeDIYScene.h"

#include "platform/PlatformHandler.h"
#include "screens/ScreenRouter.h"

cw::RefPtr<SimpleThemeDIYScene> SimpleThemeDIYScene::create() {
    auto scene = cw::makeRef<SimpleThemeDIYScene>();
    scene->setNavigator(&ScreenRouter::shared());
    if (!scene->init()) {
        return nullptr;
    }
    return scene;
}

bool SimpleThemeDIYScene::init() { return BaseListenerScene::init() && initLayer(); }

cw::RefPtr<BaseLayer> SimpleThemeDIYScene::buildLayer(bool /*afterThemeChange*/) {
    return SimpleThemeDIYLayer::create();
}

BaseListenerScene::LayerState SimpleThemeDIYScene::takeLayerState(BaseLayer* old) {
    auto* editor = dynamic_cast<SimpleThemeDIYLayer*>(old);
    if (editor == nullptr) {
        return {};
    }
    // Both values are copied into the returned function, which must not touch the old layer. The
    // theme id is set before the scroll position, so the list belongs to the right theme when it
    // is scrolled.
    const int themeId = editor->getEditThemeId();
    const float percent = editor->getScrolledPercent();
    return [themeId, percent](BaseLayer* fresh) {
        if (auto* layer = dynamic_cast<SimpleThemeDIYLayer*>(fresh)) {
            layer->setEditThemeId(themeId);
            layer->setScrolledPercent(percent);
        }
    };
}

void SimpleThemeDIYScene::setEditThemeId(int themeId) {
    // Does nothing when there is no editor layer.
    if (SimpleThemeDIYLayer* editor = getDIYLayer()) {
        editor->setEditThemeId(themeId);
    }
}

SimpleThemeDIYLayer* SimpleThemeDIYScene::getDIYLayer() const {
    return dynamic_cast<SimpleThemeDIYLayer*>(layer);
}

void SimpleThemeDIYScene::dataChangedHandle(int code) {
    // The announcement made on leaving is for the screens below; this one is going.
    if (SimpleThemeDIYLayer* editor = getDIYLayer(); editor != nullptr && editor->isLeaving()) {
        return;
    }
    BaseListenerScene::dataChangedHandle(code);
}

void SimpleThemeDIYScene::onEnter() {
    BaseListenerScene::onEnter();
    PlatformHandler::setBannerAdVisible(false);
}
