// The top of the settings and theme-editor screens: a back button at the top left, the
// title centred below the window's top (lower on a notched screen), and a scroll view that
// fills the window under the title.
#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ScrollView.h"

class TopBar {
public:
    TopBar() = delete;

    struct Parts {
        cw::MenuItemSprite* back = nullptr;    // child of the screen
        cw::ScrollView* scrollView = nullptr;  // child of the screen
    };

    // Builds the bar into `screen`, a layer of the window's size; empty parts when the back
    // button's picture is missing.
    [[nodiscard]] static Parts build(cw::Node* screen, const std::string& title,
                                     std::function<void()> onBack);
};
