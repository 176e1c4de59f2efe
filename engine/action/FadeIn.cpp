/*
 * Passes 255 to FadeTo as the end opacity; FadeTo does the stepping.
 */
#include "engine/action/FadeIn.h"

namespace cw {

RefPtr<FadeIn> FadeIn::create(float duration) { return makeRef<FadeIn>(duration); }
FadeIn::FadeIn(float duration) : FadeTo(duration, 255) {}
RefPtr<Action> FadeIn::clone() const { return makeRef<FadeIn>(getDuration()); }

}  // namespace cw
