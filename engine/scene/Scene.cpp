/*
 * Builds a scene whose content size is read from the Director once, when init() runs.
 */
#include "engine/scene/Scene.h"

#include "engine/platform/Director.h"

namespace cw {

RefPtr<Scene> Scene::create() {
    auto scene = makeRef<Scene>();
    return scene->init() ? scene : nullptr;
}

bool Scene::init() {
    setAnchorPoint(Vec2::ZERO);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace cw
