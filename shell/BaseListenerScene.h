// A scene that listens to the player data store while it is shown and rebuilds its layer
// when the colour theme changed since it was built (widgets read theme colours only when
// they are made). Screens derive from it and say how their layer is built and what of the
// old layer survives a rebuild.
#pragma once

#include <functional>

#include "data/ZnDataChangeListener.h"
#include "engine/event/EventListenerCustom.h"
#include "shell/BaseLayer.h"
#include "shell/BaseScene.h"

class BaseListenerScene : public BaseScene, public ZnDataChangeListener {
public:
    // Acts on 65283 only: a theme id or change time other than the scene's rebuilds the
    // layer and remembers the new values.
    void dataChangedHandle(int code) override;

    // Registers with GameData after the base entry work (which sends 65281 and 65283 at
    // once); unregisters before the base exit work.
    void onEnter() override;
    void onExit() override;

    [[nodiscard]] BaseLayer* getLayer() const { return layer; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    BaseListenerScene() = default;
    ~BaseListenerScene() override = default;

    // Gives back to the new layer what was taken from the old one.
    using LayerState = std::function<void(BaseLayer* fresh)>;

    // Builds the first layer and adds it; for the scene's init.
    bool initLayer();
    // Replaces the layer by a new one built now, carrying its state; false (the old layer
    // kept) when it cannot be built.
    bool rebuildLayer();
    // Builds the scene's layer: at init, and again after a theme change.
    virtual cw::RefPtr<BaseLayer> buildLayer(bool afterThemeChange) = 0;
    // Takes what must survive a rebuild from the old layer, still in the scene.
    virtual LayerState takeLayerState(BaseLayer* /*old*/) { return {}; }
    // Called with the codes other than 65283 (player data, board).
    virtual void onDataChanged(int /*code*/) {}

    BaseLayer* layer = nullptr;  // child; the scene's child list owns it

private:
    void rebuildIfResized();

    cw::Size builtSize_;
    cw::RefPtr<cw::EventListenerCustom> resizeListener_;
};
