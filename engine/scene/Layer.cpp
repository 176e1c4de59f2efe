/*
 * Builds a node anchored at its bottom-left corner and sized to the visible area when init runs.
 */
#include "engine/scene/Layer.h"

#include "engine/platform/Director.h"

namespace cw {

RefPtr<Layer> Layer::create() {
    auto layer = makeRef<Layer>();
    return layer->init() ? layer : nullptr;
}

bool Layer::init() {
    setAnchorPoint(Vec2::ZERO);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace cw
