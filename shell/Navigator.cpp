#include "shell/Navigator.h"

#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Node.h"
#include "shell/BaseScene.h"

namespace {

const BaseScene* screenOf(const cw::Node* node) {
    for (const cw::Node* at = node; at != nullptr; at = at->getParent()) {
        if (const auto* scene = dynamic_cast<const BaseScene*>(at)) {
            return scene;
        }
    }
    cw::log("Navigator: the node is in no screen scene");
    return nullptr;
}

}  // namespace

Navigator* Navigator::of(const cw::Node* node) {
    const BaseScene* scene = screenOf(node);
    if (scene == nullptr) {
        return nullptr;
    }
    if (scene->getNavigator() == nullptr) {
        cw::log("Navigator: the scene has no navigator");
    }
    return scene->getNavigator();
}

bool Navigator::openFrom(const cw::Node* node, Screen screen, const ScreenArgs& args) {
    Navigator* navigator = of(node);
    return navigator != nullptr && navigator->open(screen, args);
}

bool Navigator::backFrom(const cw::Node* node) {
    const BaseScene* scene = screenOf(node);
    Navigator* navigator = scene != nullptr ? of(scene) : nullptr;
    if (navigator == nullptr) {
        return false;
    }
    // A screen already gone back from is still running until the next frame; a second back
    // from it (a rebuilt back button, a key) would take the screen below away too.
    if (scene != cw::Director::getInstance()->getTopScene()) {
        cw::log("Navigator: the screen is already leaving; back ignored");
        return false;
    }
    return navigator->back();
}
