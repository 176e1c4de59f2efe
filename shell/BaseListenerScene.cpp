/*
 * Swaps a scene's layer for a fresh one when the theme or the window size differs from what the
 * current layer was built with. Both triggers end in rebuildLayer(), which restores the old layer
 * on failure. The remembered theme and size are updated only on success, so a failed rebuild is
 * tried again at the next notice or entry.
 */
#include "shell/BaseListenerScene.h"

#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/platform/Director.h"

bool BaseListenerScene::initLayer() {
    cw::RefPtr<BaseLayer> fresh = buildLayer(false);
    if (!fresh) {
        cw::logError("%s: its layer could not be built", getClassName().c_str());
        return false;
    }
    addChild(fresh);
    layer = fresh.get();
    builtSize_ = cw::Director::getInstance()->getVisibleSize();
    return true;
}

void BaseListenerScene::dataChangedHandle(int code) {
    if (code != DATA_CHANGE_CODE_THEME) {
        onDataChanged(code);
        return;
    }
    GameData* data = GameData::getInstance();
    const int32_t newId = data->getThemeId();
    const int64_t newTime = data->getThemeChangeTime();
    // Both must match: the same theme id with a new change time still rebuilds.
    if (newId == themeId && newTime == themeChangeTime) {
        return;
    }
    if (rebuildLayer()) {
        themeId = newId;
        themeChangeTime = newTime;
    }
}

bool BaseListenerScene::rebuildLayer() {
    cw::RefPtr<BaseScene> self(this);
    LayerState carried = layer != nullptr ? takeLayerState(layer) : LayerState();
    // This reference keeps the old layer alive after removeChild(), so that it can be put back if
    // the build fails.
    cw::RefPtr<BaseLayer> old(layer);
    if (old) {
        layer = nullptr;
        removeChild(old.get());
    }
    cw::RefPtr<BaseLayer> fresh = buildLayer(true);
    if (!fresh) {
        // Keep showing the old colours rather than an empty screen.
        cw::logError("%s: its layer could not be rebuilt", getClassName().c_str());
        if (old) {
            addChild(old);
            layer = old.get();
        }
        return false;
    }
    addChild(fresh);
    // The state is applied with the new layer already in the scene but before `layer` points to
    // it, so getLayer() returns null during this call.
    if (carried) {
        carried(fresh.get());
    }
    layer = fresh.get();
    builtSize_ = cw::Director::getInstance()->getVisibleSize();
    return true;
}

void BaseListenerScene::rebuildIfResized() {
    const cw::Size now = cw::Director::getInstance()->getVisibleSize();
    if (layer != nullptr && !(now == builtSize_)) {
        rebuildLayer();
    }
}

void BaseListenerScene::onEnter() {
    BaseScene::onEnter();
    GameData::getInstance()->addAListener(this);
    // The layout follows the window: built again for a new size, also one that came while
    // another screen was on top.
    if (!resizeListener_) {
        resizeListener_ = cw::EventListenerCustom::create(
            cw::Director::EVENT_WINDOW_RESIZED, [this](cw::EventCustom*) { rebuildIfResized(); });
    }
    // The listener object is reused over entries; the check keeps a repeated onEnter() from
    // registering it twice.
    if (!resizeListener_->isRegistered()) {
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(resizeListener_, this);
    }
    rebuildIfResized();
}

void BaseListenerScene::onExit() {
    GameData::getInstance()->removeAListener(this);
    BaseScene::onExit();
}
