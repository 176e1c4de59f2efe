// Pop-up panels over the running scene. A panel holds a ModalPanel as a member for its
// share of the behaviour every panel has: put on the scene through show(), which marks it
// so that a screen can tell that a panel lies over it, and, while on the scene, taking every
// touch that begins anywhere.
#pragma once

#include <functional>

#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scale9Sprite.h"

class ModalPanel {
public:
    // The name show() gives a panel.
    static constexpr const char* NAME = "modal_panel";

    // Adds the panel to the running scene at `zOrder` and marks it; false, logged with
    // `who`, when no scene runs.
    static bool show(cw::Node* panel, int zOrder, const char* who);
    // A panel put there by show() lies on the running scene.
    [[nodiscard]] static bool isOpen();

    // Sizes the panel to the window's column and darkens the whole window under it.
    static void shade(cw::Node* panel);
    // shade(), then the panel's box: a nine-slice of `size` in the theme's panel colour,
    // centred on the column. Null without its picture.
    static cw::Scale9Sprite* addBox(cw::Node* panel, const cw::Size& size);

    // From the panel's onEnter: the panel takes every touch from now on; `onTap`, when
    // given, runs as such a touch ends or is cancelled.
    void onEnter(cw::Node* panel, std::function<void()> onTap = {});
    // As onEnter, told where the touch ended (null for a cancelled one).
    void onEnterAt(cw::Node* panel, std::function<void(const cw::Touch*)> onTap);
    // From the panel's onExit: the touches go free.
    void onExit(cw::Node* panel);

private:
    cw::RefPtr<cw::EventListenerTouchOneByOne> touchListener_;
};
