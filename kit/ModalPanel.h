// Pop-up panels over the running scene: every panel is put on the scene through show(),
// which marks it, so that a screen can tell whether a panel lies over it.
#pragma once

#include "engine/scene/Node.h"

class ModalPanel {
public:
    ModalPanel() = delete;

    // The name show() gives a panel.
    static constexpr const char* NAME = "modal_panel";

    // Adds the panel to the running scene at `zOrder` and marks it; false, logged with
    // `who`, when no scene runs.
    static bool show(cw::Node* panel, int zOrder, const char* who);
    // A panel put there by show() lies on the running scene.
    [[nodiscard]] static bool isOpen();
};
