/*
 * Blends red, green and blue separately, from the colour read at the start to the one in to_.
 */
#include "engine/action/TintTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace cw {
namespace {
uint8_t mix(uint8_t a, uint8_t b, float t) {
    // Rounds to the nearest value: 0 to 255 at t = 0.5 is 127.5 and gives 128. With t in 0..1 the
    // result stays between a and b, so it fits the byte.
    return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
}
}  // namespace

RefPtr<TintTo> TintTo::create(float duration, const Color3B& color) {
    return makeRef<TintTo>(duration, color);
}
TintTo::TintTo(float duration, const Color3B& color) : ActionInterval(duration), to_(color) {}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    target_->setColor(
        Color3B(mix(from_.r, to_.r, t), mix(from_.g, to_.g, t), mix(from_.b, to_.b, t)));
}

RefPtr<Action> TintTo::clone() const { return makeRef<TintTo>(getDuration(), to_); }

}  // namespace cw
