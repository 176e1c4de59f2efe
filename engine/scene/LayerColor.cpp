/*
 * Fills a rectangle with one colour. The create overloads funnel into the sized one, initWithColor
 * splits the colour into node colour and opacity, and draw emits a single quad without a texture.
 */
#include "engine/scene/LayerColor.h"

#include "engine/platform/Director.h"
#include "engine/render/Renderer.h"

namespace cw {

RefPtr<LayerColor> LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

RefPtr<LayerColor> LayerColor::create(const Color4B& color) {
    const Size size = Director::getInstance()->getVisibleSize();
    return create(color, size.width, size.height);
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    auto layer = makeRef<LayerColor>();
    return layer->initWithColor(color, width, height) ? layer : nullptr;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    // Layer::init has just set the size to the visible area, so the requested size must be set
    // after it.
    setContentSize(Size(width, height));
    setColor(color.rgb());
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& t) {
    const Size& s = getContentSize();
    if (s.width <= 0.f || s.height <= 0.f) {
        return;
    }
    Renderer::Quad q;
    q.pos[0] = t.apply(Vec2(0.f, 0.f));
    q.pos[1] = t.apply(Vec2(s.width, 0.f));
    q.pos[2] = t.apply(Vec2(0.f, s.height));
    q.pos[3] = t.apply(Vec2(s.width, s.height));
    // Displayed values already have the parent's cascaded colour and opacity multiplied in.
    const Color3B& c = getDisplayedColor();
    renderer.drawQuad(nullptr, q, Color4B(c, getDisplayedOpacity()));
}

}  // namespace cw
