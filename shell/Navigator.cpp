#include "shell/Navigator.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "shell/BaseScene.h"

Navigator* Navigator::of(const cw::Node* node) {
    for (const cw::Node* at = node; at != nullptr; at = at->getParent()) {
        if (const auto* scene = dynamic_cast<const BaseScene*>(at)) {
            if (scene->getNavigator() == nullptr) {
                cw::log("Navigator: the scene has no navigator");
            }
            return scene->getNavigator();
        }
    }
    cw::log("Navigator: the node is in no screen scene");
    return nullptr;
}

bool Navigator::openFrom(const cw::Node* node, Screen screen, const ScreenArgs& args) {
    Navigator* navigator = of(node);
    return navigator != nullptr && navigator->open(screen, args);
}

bool Navigator::backFrom(const cw::Node* node) {
    Navigator* navigator = of(node);
    return navigator != nullptr && navigator->back();
}
