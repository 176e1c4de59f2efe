/*
 * Lets time pass without touching the target: update() is empty and the duration is handed to
 * ActionInterval.
 */
#include "engine/action/DelayTime.h"

namespace cw {

RefPtr<DelayTime> DelayTime::create(float duration) { return makeRef<DelayTime>(duration); }
DelayTime::DelayTime(float duration) : ActionInterval(duration) {}
void DelayTime::update(float /*t*/) {}
RefPtr<Action> DelayTime::clone() const { return makeRef<DelayTime>(getDuration()); }

}  // namespace cw
