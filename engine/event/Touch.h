// One finger (or the mouse) on the screen, in design units (world space, y up).
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"

namespace cw {

class Touch : public Ref {
public:
    static RefPtr<Touch> create(int id, const Vec2& location);

    [[nodiscard]] int getId() const { return id_; }
    [[nodiscard]] Vec2 getLocation() const { return location_; }
    [[nodiscard]] Vec2 getPreviousLocation() const { return previous_; }
    [[nodiscard]] Vec2 getStartLocation() const { return start_; }
    [[nodiscard]] Vec2 getDelta() const { return location_ - previous_; }

    // Moves the touch (the previous location becomes the current one).
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

    Touch(int id, const Vec2& location)
        : id_(id), location_(location), previous_(location), start_(location) {}

private:
    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace cw
