/*
 * Wraps the normal node traversal in a clip rectangle, pushed before the drawing and popped after
 * it.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace cw {

RefPtr<ClippingNode> ClippingNode::create(const Size& size) {
    auto node = makeRef<ClippingNode>();
    if (!node->init()) {
        return nullptr;
    }
    node->setContentSize(size);
    return node;
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    if (!clipping_) {
        Node::visit(renderer, parentTransform);
        return;
    }
    // The clip needs the world transform, but Node::visit is still handed the parent's, as in the
    // unclipped branch.
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    renderer.pushClip(world.apply(Rect(Vec2::ZERO, getContentSize())));
    Node::visit(renderer, parentTransform);
    renderer.popClip();
}

}  // namespace cw
