/*
 * Makes a ref-counted touch whose start, previous and current locations coincide.
 */
#include "engine/event/Touch.h"

namespace cw {

RefPtr<Touch> Touch::create(int id, const Vec2& location) { return makeRef<Touch>(id, location); }

}  // namespace cw
