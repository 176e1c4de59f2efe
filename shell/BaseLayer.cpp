/*
 * Sets up a screen layer's background, focus ring colour and back-key handling. The two protected
 * flags are read at different moments: fillsWindow once in init(), isKeyBackEnabled on each
 * onEnter(). Changing the latter on a shown layer therefore has no effect until it is entered
 * again.
 */
#include "shell/BaseLayer.h"

#include "engine/base/Log.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FocusManager.h"
#include "kit/ColorThemeManager.h"
#include "kit/FocusRingColor.h"
#include "kit/ScreenLayout.h"
#include "kit/ZnKeyBackListener.h"

bool BaseLayer::init() {
    if (!cw::Layer::init()) {
        return false;
    }
    // Read before fitToColumn() below, so the background is created at the layer's size from
    // before that call.
    const cw::Size size = getContentSize();
    cw::RefPtr<cw::LayerColor> bg = cw::LayerColor::create(
        ColorThemeManager::getInstance()->getCurThemeData()->getLayerBgColor(), size.width,
        size.height);
    if (!bg) {
        return false;
    }
    addChild(bg, BACKGROUND_Z_ORDER);
    background_ = bg.get();
    if (!fillsWindow) {
        ScreenLayout::fitToColumn(this, background_);
    }
    return true;
}

void BaseLayer::onEnter() {
    cw::Layer::onEnter();
    // The focus ring in the current theme, read as it is drawn.
    cw::Director::getInstance()->getFocusManager()->setRingColorPicker(
        [](const cw::Node*, const cw::Color3B& backdrop) {
            // Fetched on every call, and the lambda captures nothing, so the picker follows a
            // theme change and may outlive this layer.
            const cw::RefPtr<ColorThemeData> theme =
                ColorThemeManager::getInstance()->getCurThemeData();
            return cw::Color4B(FocusRingColor::pick(*theme, backdrop));
        });
    if (isKeyBackEnabled) {
        cw::RefPtr<cw::EventListenerKeyboard> listener = cw::EventListenerKeyboard::create();
        listener->onKeyReleased = [this](cw::KeyCode key, cw::Event* event) {
            onKeyReleasedHandle(key, event);
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    }
}

void BaseLayer::onExit() {
    // Each onEnter() creates a new listener; one left behind here would make the next key release
    // act twice.
    getEventDispatcher()->removeEventListenersForTarget(this, false);
    cw::Layer::onExit();
}

void BaseLayer::onKeyReleasedHandle(cw::KeyCode keyCode, cw::Event* /*event*/) {
    if (keyCode != cw::KeyCode::Back) {
        return;
    }
    // The layer may be rebuilt or replaced by what the key does.
    cw::RefPtr<cw::Node> self(this);
    cw::Scene* scene = cw::Director::getInstance()->getRunningScene();
    cw::Node* panel = scene != nullptr ? scene->getChildByTag(KEY_BACK_PANEL_TAG) : nullptr;
    // A tagged panel ends the routing even when it is no ZnKeyBackListener: the key is then logged
    // and dropped, not passed to the layer.
    if (panel != nullptr) {
        if (auto* listener = dynamic_cast<ZnKeyBackListener*>(panel)) {
            // Keeps the panel alive if its own handler removes it from the scene.
            cw::RefPtr<cw::Node> keep(panel);
            listener->onKeyBackHandle();
        } else {
            cw::log("back key: %s carries the back-key tag but takes no back key",
                    panel->getClassName().c_str());
        }
        return;
    }
    onLayerKeyBack();
}
