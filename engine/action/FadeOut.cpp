/*
 * Passes 0 to FadeTo as the end opacity; a clone is again a FadeOut.
 */
#include "engine/action/FadeOut.h"

namespace cw {

RefPtr<FadeOut> FadeOut::create(float duration) { return makeRef<FadeOut>(duration); }
FadeOut::FadeOut(float duration) : FadeTo(duration, 0) {}
RefPtr<Action> FadeOut::clone() const { return makeRef<FadeOut>(getDuration()); }

}  // namespace cw
