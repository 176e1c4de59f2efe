// Base of every full-screen layer: a background in the theme's layer colour at z-order -1
// over the whole window, the layer itself in the window's column (ScreenLayout) unless it
// fills the window, and, when isKeyBackEnabled is set, a key listener that exists exactly while the
// layer is shown. The back key goes to the first panel on the running scene tagged
// KEY_BACK_PANEL_TAG, else to onLayerKeyBack().
#pragma once

#include "engine/event/EventKeyboard.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"

class BaseLayer : public cw::Layer {
public:
    static constexpr int BACKGROUND_Z_ORDER = -1;

    bool init() override;
    void onEnter() override;
    // Removes every listener bound to this layer (not its children's).
    void onExit() override;

    // Back-key routing; other keys are ignored.
    void onKeyReleasedHandle(cw::KeyCode keyCode, cw::Event* event);
    // What the back key does on this screen when no panel takes it.
    virtual void onLayerKeyBack() {}

    [[nodiscard]] bool getIsKeyBackEnabled() const { return isKeyBackEnabled; }
    void setIsKeyBackEnabled(bool enabled) { isKeyBackEnabled = enabled; }
    [[nodiscard]] cw::LayerColor* getBackgroundLayer() const { return background_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    BaseLayer() = default;
    ~BaseLayer() override = default;

    bool isKeyBackEnabled = false;
    // Set before init(): the layer spans the whole window instead of the column.
    bool fillsWindow = false;

private:
    cw::LayerColor* background_ = nullptr;  // child
};
